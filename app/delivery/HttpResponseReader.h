#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Takes an HTTP/1.x response apart as its bytes arrive in pieces of any
// size: the header (kept until it is whole), then the body, decoded when it
// comes chunked and cut at its announced length.
class HttpResponseReader {
public:
    // A header longer than this, its end included, is refused.
    static constexpr size_t kMaxHeader = 64 * 1024;

    // Appends the body bytes that this piece completes to body.
    void Feed(std::string_view piece, std::string& body);

    bool HeaderTaken() const { return stage_ != Stage::Header; }
    // Not an HTTP/1 response, a header too long, a broken chunked body.
    bool Failed() const { return stage_ == Stage::Failed; }
    int32_t Status() const { return status_; }
    // The announced Content-Length, -1 when none was announced.
    int64_t ContentLength() const { return length_; }
    bool Chunked() const { return chunked_; }
    // Body bytes handed out so far.
    int64_t Received() const { return received_; }
    // Whether the body is whole once the server has closed: status 200, and
    // the last chunk or the announced length has come.
    bool CompleteAtClose() const;

private:
    enum class Stage { Header, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done, Failed };
    void takeHeader(std::string_view header);
    void feedChunked(std::string_view piece, std::string& body);
    // Consumes bytes into line_ up to CR LF; true with a whole line there.
    bool takeLine(std::string_view& piece);

    Stage stage_ = Stage::Header;
    std::string pending_;
    std::string line_;
    int32_t status_ = 0;
    int64_t length_ = -1;
    bool chunked_ = false;
    int64_t chunkLeft_ = 0;
    int64_t received_ = 0;
};
