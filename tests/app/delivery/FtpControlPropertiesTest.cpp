/*
 * Checks the FTP control without a server: which settings pass through the property bag, how file
 * times become dates, and what is reported when no connection exists. Settings are written from
 * one control and read into a second one, so the bag alone carries them. Failures arrive through
 * an events object that lists them in the order of the calls.
 */
#include "app/delivery/FTP.h"
#include "app/delivery/modFunctions.h"
#include "platform/core/TimeZone.h"
#include "platform/forms/PropertyBag.h"
#include "platform/net/FtpReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::core::Variant;

TEST(FtpControlProperties, TheBagKeepsOnlyValuesOtherThanTheDefaults)
{
    FtpHandles handles;
    FTP fresh(handles);
    EXPECT_FALSE(fresh.Enabled());
    EXPECT_EQ(fresh.ConnectionType(), 0x8000000);
    EXPECT_EQ(fresh.TransferType(), 1);
    platform::forms::PropertyBag empty;
    fresh.WriteProperties(empty);
    EXPECT_TRUE(empty.entries().empty());

    std::vector<std::string> changed;
    fresh.PropertyChanged = [&](const std::string& name) { changed.push_back(name); };
    fresh.Enabled(true);
    fresh.ConnectionType(0);
    fresh.TransferType(2);
    EXPECT_EQ(changed, (std::vector<std::string> { "Enabled", "ConnectionType", "TransferType" }));
    platform::forms::PropertyBag bag;
    fresh.WriteProperties(bag);
    ASSERT_EQ(bag.entries().size(), 3u);
    FTP read(handles);
    read.ReadProperties(bag);
    EXPECT_TRUE(read.Enabled());
    EXPECT_EQ(read.ConnectionType(), 0);
    EXPECT_EQ(read.TransferType(), 2);
    // This control already holds 0 and 2, so the read shows that a missing key overwrites a
    // setting and does not leave it standing.
    read.ReadProperties(empty);
    EXPECT_EQ(read.ConnectionType(), 0x8000000) << "a missing key gives the default";
    EXPECT_EQ(read.TransferType(), 1);
}

TEST(FtpControlProperties, FileTimesBecomeLocalDatesCountedFrom1899)
{
    // The bias is counted from local time to UTC, hence the minus: a bias of -60 minutes adds 1/24
    // day. The same offset is expected for all three dates, whatever their season.
    const double offsetDays = -platform::core::timeZoneBiasMinutes() / 1440.0;
    EXPECT_NEAR(modFunctions::FileTimeToDate(0).value, -109205 + offsetDays, 1e-9);
    EXPECT_NEAR(modFunctions::FileTimeToDate(*platform::net::fileTimeOf(1899, 12, 30, 0, 0, 0, 0)).value,
        offsetDays, 1e-9);
    // 44259 is the day number of 4 March 2021, and 18:00 adds 0.75.
    EXPECT_NEAR(modFunctions::FileTimeToDate(*platform::net::fileTimeOf(2021, 3, 4, 18, 0, 0, 0)).value,
        44259.75 + offsetDays, 1e-9);
}

TEST(FtpControlProperties, WithoutAConnectionEveryOperationReportsAndNothingIsListed)
{
    FtpHandles handles;
    FTP ftp(handles);
    struct Errors : FtpEvents {
        std::vector<std::string> seen;
        void FtpError(const std::string&, const std::string& Func, int32_t n) override
        {
            seen.push_back(Func + " " + std::to_string(n));
        }
        void FtpMessage(int32_t n) override { seen.push_back("message " + std::to_string(n)); }
        void FtpProgress(int32_t, int32_t) override { }
    } events;
    ftp.Events = &events;
    EXPECT_FALSE(ftp.SetDirectory("/up"));
    ftp.MakeDir("new");
    ftp.UploadFile("x", "", "data");
    ftp.GetDirectoryListing("");
    EXPECT_EQ(ftp.GetFTPDirectory(), "");
    ftp.Disconnect();
    // An upload reports under the name UploadAsFile, and the last three calls together add a
    // single message.
    EXPECT_EQ(events.seen,
        (std::vector<std::string> { "SetDirectory 6", "MakeDir 6", "UploadAsFile 6", "message 5" }));
    EXPECT_TRUE(ftp.mCol.empty());
}

} // namespace
