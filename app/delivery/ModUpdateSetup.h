#pragma once

#include <string>

// The setup program that the update window fetched, checked against the
// maker's detached Ed25519 signature beside it (its name + ".sig").
namespace ModUpdateSetup {

enum class SetupCheck {
    // The signature verifies against the key.
    Verified,
    // No key to verify against: the build carries none.
    NoKey,
    // Missing, unsigned or changed.
    Failed,
};

std::string SignatureFile(const std::string& setupFile);

SetupCheck CheckSetup(const std::string& setupFile, const std::string& publicKey);

// Verifies the file again and starts exactly the bytes that verified: they
// are written to a new executable file of a folder of their own and run
// from there, detached, with an argument vector. False when nothing
// started.
bool StartVerifiedSetup(const std::string& setupFile, const std::string& publicKey);

} // namespace ModUpdateSetup
