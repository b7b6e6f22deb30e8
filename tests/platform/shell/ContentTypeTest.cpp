/*
 * Checks by table how contentTypeOfExtension maps an extension, given with its leading dot, to a
 * MIME type, and that it gives an empty string for everything else.
 */
#include "platform/shell/ContentType.h"

#include <gtest/gtest.h>

using platform::shell::contentTypeOfExtension;

TEST(ContentType, ExtensionsGiveTheirRegisteredTypeAndOthersNone)
{
    const struct {
        const char* name;
        const char* extension;
        const char* type;
    } cases[] = {
        { "picture", ".png", "image/png" },
        { "capitals match too", ".JPG", "image/jpeg" },
        { "plain text", ".txt", "text/plain" },
        { "portable document", ".pdf", "application/pdf" },
        { "unknown extension", ".zzqqxx", "" },
        { "dot alone", ".", "" },
        { "no dot", "png", "" },
        { "empty", "", "" },
        { "a folder after the dot", ".png/file", "" },
    };
    // EXPECT_EQ does not end the loop, so one failing row still lets the later ones run.
    for (const auto& c : cases)
        EXPECT_EQ(contentTypeOfExtension(c.extension), c.type) << c.name;
}
