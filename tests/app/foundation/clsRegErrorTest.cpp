/*
 * Sends one fully filled error record through Raise, the thrown VbError, the global Err object and
 * the accessors of clsRegError, and expects it unchanged at each stop.
 */
#include "app/foundation/clsRegError.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

using namespace platform::core;

TEST(clsRegError, TheRecordRoundTripsThroughRaiseErrAndTheAccessors)
{
    // No field has its empty value, so one lost on the way shows up in the comparison.
    const ErrorRecord full { 1020, "Kein Zugriff", "clsRegistry.ReadSetting", "capsilo.chm", 4711, 5 };
    clsRegError stored;
    // Raise has no argument for the DLL error, so it must be set beforehand to be part of the
    // thrown record.
    stored.setLastDllError(full.LastDllError);
    try {
        stored.Raise(full.Number, full.Source, full.Description, full.HelpFile, full.HelpContext);
        FAIL() << "Raise returned";
    } catch (const VbError& e) {
        EXPECT_TRUE(e.record() == full);
        Err().set(e);
    }
    EXPECT_TRUE(stored.record() == full);
    EXPECT_TRUE(static_cast<const ErrorRecord&>(Err()) == full);

    clsRegError copied;
    copied.setRecord(Err());
    EXPECT_EQ(copied.Number(), full.Number);
    EXPECT_EQ(copied.Description(), full.Description);
    EXPECT_EQ(copied.Source(), full.Source);
    EXPECT_EQ(copied.HelpFile(), full.HelpFile);
    EXPECT_EQ(copied.HelpContext(), full.HelpContext);
    EXPECT_EQ(copied.LastDllError(), full.LastDllError);
    copied.Clear();
    EXPECT_TRUE(copied.record() == ErrorRecord {});
}
