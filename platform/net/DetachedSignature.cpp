/*
 * Verifies Ed25519 signatures through OpenSSL's EVP interface. Both public functions get their key
 * from the same base64 parser, so they agree on which texts are keys. The signature comes as 64
 * raw bytes, not base64, and every failure ends as false.
 */
#include "platform/net/DetachedSignature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

namespace platform::net {

namespace {

constexpr size_t kRawKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

std::vector<unsigned char> decodeBase64(std::string_view text)
{
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            compact += c;
    if (compact.empty() || compact.size() % 4 != 0)
        return {};
    std::vector<unsigned char> bytes(compact.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
        static_cast<int>(compact.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts the padding's zero bytes in.
    size_t size = static_cast<size_t>(n);
    // A 32-byte key is 44 characters ending in one '=': the decoder reports 33 bytes and this loop
    // takes off one. Otherwise the raw length test in publicKey would not match.
    for (size_t i = compact.size(); i > 0 && compact[i - 1] == '=' && size > 0; --i)
        --size;
    bytes.resize(size);
    return bytes;
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key publicKey(std::string_view base64)
{
    const std::vector<unsigned char> bytes = decodeBase64(base64);
    if (bytes.size() == kRawKeyBytes)
        return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes.data(), bytes.size()),
            EVP_PKEY_free);
    // d2i_PUBKEY moves the pointer it is given, hence the separate variable.
    const unsigned char* at = bytes.data();
    Key key(d2i_PUBKEY(nullptr, &at, static_cast<long>(bytes.size())), EVP_PKEY_free);
    // The DER form can hold other key types, such as RSA.
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

bool IsEd25519PublicKey(std::string_view publicKeyBase64)
{
    return publicKey(publicKeyBase64) != nullptr;
}

bool VerifyEd25519(std::string_view message, std::string_view signature, std::string_view publicKeyBase64)
{
    if (signature.size() != kSignatureBytes)
        return false;
    const Key key = publicKey(publicKeyBase64);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The digest stays null because Ed25519 does its own hashing; it also needs the one-shot
    // verify call below.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means valid; errors can be negative, which would convert to true.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
               signature.size(), reinterpret_cast<const unsigned char*>(message.data()), message.size())
        == 1;
}

} // namespace platform::net
