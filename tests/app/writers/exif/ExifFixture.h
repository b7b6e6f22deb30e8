#pragma once

#include "app/writers/clsExif.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace exiftest {

// What MetaInfo raises, if anything.
inline std::optional<platform::core::VbError> metaInfoError(const clsExif& exif)
{
    std::string text;
    try {
        exif.MetaInfo(0, text);
        return std::nullopt;
    } catch (const platform::core::VbError& e) {
        return e;
    }
}

// The parse state as callers see it: 0 parsed, 1 no EXIF block (MetaInfo
// raises 10), 2 missing, empty or broken (MetaInfo raises 11).
inline int parseState(const clsExif& exif)
{
    const auto e = metaInfoError(exif);
    return !e ? 0 : e->number() == 10 ? 1 : e->number() == 11 ? 2 : -e->number();
}

inline std::string metaText(const clsExif& exif, int32_t tag)
{
    std::string text;
    exif.MetaInfo(tag, text);
    return text;
}

// A program folder of its own (no exif.ini unless a test writes one) and the
// German locale after every test.
class ExifFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = platform::core::programFolder();
        platform::core::setProgramFolder(dir_.path().string());
    }
    void TearDown() override
    {
        platform::core::setProgramFolder(savedFolder_);
        platform::core::setUserLocale(platform::core::Locale::german());
    }

    std::string file(const std::string& name, const std::string& bytes) const
    {
        capsilo::test::writeFile(dir_ / name, bytes);
        return (dir_ / name).string();
    }
    // The INI text is given as UTF-8 and written as Windows-1252.
    void writeIni(const std::string& utf8) const
    {
        capsilo::test::writeFile(dir_ / "exif.ini", platform::core::toAnsi(utf8));
    }

    // A fresh reader (it takes the INI path when created) on the given bytes.
    std::unique_ptr<clsExif> parse(const std::string& bytes, const std::string& name = "picture.jpg") const
    {
        auto exif = std::make_unique<clsExif>();
        exif->setImageFile(file(name, bytes));
        return exif;
    }

    capsilo::test::TempDir dir_;

private:
    std::string savedFolder_;
};

} // namespace exiftest
