/*
 * Checks which exceptions resumeNext swallows and what it leaves in Err. A VbError and memory
 * running out are recorded and make it return false; other exceptions pass on to the caller. Err
 * is shared, so the tests that read it clear it first.
 */
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

using namespace platform::core;

TEST(VbError, AFaultOfTheProgramInsideAResumedStepPassesOnAndLeavesErrAlone)
{
    Err().Clear();
    EXPECT_THROW(resumeNext([] { (void)std::vector<int>().at(3); }), std::out_of_range);
    EXPECT_THROW(resumeNext([] { throw std::logic_error("broken invariant"); }), std::logic_error);
    EXPECT_EQ(Err().Number, 0);
}

TEST(VbError, MemoryRunningOutInsideAResumedStepIsError7)
{
    Err().Clear();
    EXPECT_FALSE(resumeNext([] { throw std::bad_alloc(); }));
    EXPECT_EQ(Err().Number, vbErrOutOfMemory);
    EXPECT_EQ(Err().Description, "Out of memory");
}

TEST(VbError, ARunTimeErrorIsResumedWithEveryFieldInErr)
{
    const ErrorRecord full { 1020, "Kein Zugriff", "clsRegistry.ReadSetting", "capsilo.chm", 4711, 5 };
    Err().Clear();
    bool after = false;
    EXPECT_FALSE(resumeNext([&] { throw VbError(full); }));
    // The second step succeeds and must not clear Err, so the record of the first one is still
    // there to compare.
    EXPECT_TRUE(resumeNext([&] { after = true; }));
    EXPECT_TRUE(after);
    // The cast limits the comparison to the fields of ErrorRecord.
    EXPECT_TRUE(static_cast<const ErrorRecord&>(Err()) == full);
}

TEST(VbError, AnEmptyDescriptionTakesTheStandardOne)
{
    ErrorRecord typeMismatch;
    typeMismatch.Number = vbErrTypeMismatch;
    EXPECT_EQ(VbError(typeMismatch).description(), "Type mismatch");
    EXPECT_STREQ(VbError(vbErrInternal).what(), "Internal error");
}
