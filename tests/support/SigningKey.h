#pragma once

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace capsilo::test {

// An Ed25519 key made by openssl, and detached signatures made with it.
struct SigningKey {
    TempDir folder;
    // The base64 line that "openssl pkey -pubout" writes between its fences.
    std::string publicKey;
    SigningKey()
    {
        const std::string pem = (folder.path() / "key.pem").string();
        runCommand("openssl genpkey -algorithm ed25519 -out " + pem);
        const std::string out = runCommand("openssl pkey -in " + pem + " -pubout");
        const size_t begin = out.find('\n') + 1;
        publicKey = out.substr(begin, out.find('\n', begin) - begin);
    }
    void sign(const std::filesystem::path& file, const std::filesystem::path& signature) const
    {
        int status = -1;
        runCommand("openssl pkeyutl -sign -rawin -inkey " + (folder.path() / "key.pem").string() + " -in "
                + file.string() + " -out " + signature.string(),
            &status);
        ASSERT_EQ(status, 0);
    }
};

} // namespace capsilo::test
