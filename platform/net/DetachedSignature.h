#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// Whether signature is a valid Ed25519 signature of message under the
// public key, given in base64 either as the raw 32 bytes or as the DER
// SubjectPublicKeyInfo (the body of "openssl pkey -pubout"). An empty or
// unreadable key verifies nothing.
bool VerifyEd25519(std::string_view message, std::string_view signature, std::string_view publicKeyBase64);

// Whether the text is a public key that VerifyEd25519 can use.
bool IsEd25519PublicKey(std::string_view publicKeyBase64);

} // namespace platform::net
