/*
 * Parses an HTTP response as a state machine whose stage_ survives between calls, so a piece may
 * end anywhere. Feed gathers the header in pending_, and takeHeader picks the stage that follows:
 * a plain body, chunks, or done at once. Chunked bodies go through feedChunked, which gets its
 * size lines and line ends from takeLine. Failed is final: later pieces add nothing to the body.
 * Once the connection has closed, CompleteAtClose judges the result.
 */
#include "app/delivery/HttpResponseReader.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr size_t kMaxLine = 4096;

// The size test comes first because std::equal reads as many characters of b as a has.
bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The leading decimal number; -1 with no digits.
int64_t leadingNumber(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return -1;
    int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        // Capped at every digit, so the multiplication cannot overflow; anything larger comes out
        // as 2147483647.
        value = std::min<int64_t>(value * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
    }
    return value;
}

} // namespace

void HttpResponseReader::Feed(std::string_view piece, std::string& body)
{
    if (stage_ == Stage::Header) {
        pending_.append(piece);
        constexpr std::string_view start = "HTTP/1";
        // Compares only as much as has arrived: "HT" passes and waits for more, "HTTP/2" fails at
        // once.
        if (pending_.compare(0, std::min(pending_.size(), start.size()), start.substr(0, pending_.size()))
            != 0) {
            stage_ = Stage::Failed;
            return;
        }
        const size_t end = pending_.find(kHeaderEnd);
        // The limit includes the blank line: a header of exactly 65536 bytes passes, but 65536
        // bytes without an end already fail, as the end could only come later.
        if (end == std::string::npos ? pending_.size() >= kMaxHeader : end + kHeaderEnd.size() > kMaxHeader) {
            stage_ = Stage::Failed;
            return;
        }
        if (end == std::string::npos)
            return;
        // Copied because pending_ is cleared before these first body bytes are used.
        const std::string rest = pending_.substr(end + kHeaderEnd.size());
        // The two extra characters keep the last field's CR LF, so takeHeader finds an end for
        // every line.
        takeHeader(std::string_view(pending_).substr(0, end + 2));
        pending_.clear();
        if (stage_ == Stage::Failed)
            return;
        piece = rest;
        // Recurses only once, since takeHeader has left the Header stage.
        Feed(piece, body);
        return;
    }
    if (stage_ == Stage::Body) {
        // With length 10 and 8 received, a piece of 5 gives 2 bytes; later pieces give none.
        if (length_ >= 0)
            piece
                = piece.substr(0, static_cast<size_t>(std::min<int64_t>(length_ - received_, piece.size())));
        body.append(piece);
        received_ += static_cast<int64_t>(piece.size());
        return;
    }
    feedChunked(piece, body);
}

void HttpResponseReader::takeHeader(std::string_view header)
{
    // "HTTP/1.x SSS reason"
    const size_t blank = header.find(' ');
    // Four characters are read so that a fourth digit shows: "200 " gives 200, while "2000" is out
    // of range and fails.
    const int64_t status = blank == std::string_view::npos ? -1 : leadingNumber(header.substr(blank + 1, 4));
    if (status < 100 || status > 999) {
        stage_ = Stage::Failed;
        return;
    }
    status_ = static_cast<int32_t>(status);
    for (size_t from = header.find("\r\n"); from != std::string_view::npos && from + 2 < header.size();) {
        from += 2;
        const size_t end = header.find("\r\n", from);
        const std::string_view line = header.substr(from, end - from);
        // Advanced before the colon test, so that skipping a line without a colon still moves on.
        from = end;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameLetters(name, "Content-Length")) {
            length_ = leadingNumber(value);
        } else if (sameLetters(name, "Transfer-Encoding")) {
            // Only the last coding counts: "gzip, chunked" is chunked, "chunked, gzip" is not.
            const size_t comma = value.rfind(',');
            chunked_ = sameLetters(
                trimmed(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
        }
    }
    // Chunk sizes mark the end of the body, so an announced length is dropped.
    if (chunked_)
        length_ = -1;
    stage_ = chunked_ ? Stage::ChunkSize : (length_ == 0 ? Stage::Done : Stage::Body);
}

bool HttpResponseReader::takeLine(std::string_view& piece)
{
    const size_t lf = piece.find('\n');
    // A line may come in several pieces; line_ keeps the part so far, and a caller must clear it
    // after use before the next line.
    line_.append(piece.substr(0, lf == std::string_view::npos ? piece.size() : lf + 1));
    piece.remove_prefix(lf == std::string_view::npos ? piece.size() : lf + 1);
    if (line_.size() > kMaxLine) {
        stage_ = Stage::Failed;
        return false;
    }
    // False without Failed means that the piece is used up and the line goes on in the next one.
    if (!line_.ends_with('\n'))
        return false;
    if (!line_.ends_with("\r\n")) {
        stage_ = Stage::Failed;
        return false;
    }
    line_.resize(line_.size() - 2);
    return true;
}

void HttpResponseReader::feedChunked(std::string_view piece, std::string& body)
{
    while (!piece.empty()) {
        switch (stage_) {
        case Stage::ChunkSize: {
            if (!takeLine(piece))
                break;
            // Anything after a semicolon is a chunk extension and is ignored.
            const std::string_view size = trimmed(std::string_view(line_).substr(0, line_.find(';')));
            int64_t value = 0;
            // Eight hex digits at most keep the value within 64 bits; "1A" gives 1 * 16 + 10 = 26.
            if (size.empty() || size.size() > 8) {
                stage_ = Stage::Failed;
                break;
            }
            for (char c : size) {
                const int digit = std::isdigit(static_cast<unsigned char>(c))
                    ? c - '0'
                    : (std::isxdigit(static_cast<unsigned char>(c))
                            ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                            : -1);
                if (digit < 0) {
                    stage_ = Stage::Failed;
                    return;
                }
                value = value * 16 + digit;
            }
            // Cleared only now, because size is a view into line_.
            line_.clear();
            chunkLeft_ = value;
            stage_ = value == 0 ? Stage::Trailer : Stage::ChunkData;
            break;
        }
        case Stage::ChunkData: {
            const size_t take = static_cast<size_t>(std::min<int64_t>(chunkLeft_, piece.size()));
            body.append(piece.substr(0, take));
            received_ += static_cast<int64_t>(take);
            chunkLeft_ -= static_cast<int64_t>(take);
            piece.remove_prefix(take);
            if (chunkLeft_ == 0)
                stage_ = Stage::ChunkEnd;
            break;
        }
        case Stage::ChunkEnd:
            if (!takeLine(piece))
                break;
            // Chunk data must be followed directly by CR LF; other bytes there mean that the size
            // was wrong.
            if (!line_.empty()) {
                stage_ = Stage::Failed;
                break;
            }
            stage_ = Stage::ChunkSize;
            break;
        case Stage::Trailer:
            if (!takeLine(piece))
                break;
            // Fields after the last chunk are read and dropped; the empty line ends the response.
            if (line_.empty())
                stage_ = Stage::Done;
            line_.clear();
            break;
        default:
            // Done or failed: what follows is not part of the body.
            return;
        }
        if (stage_ == Stage::Failed)
            return;
    }
}

bool HttpResponseReader::CompleteAtClose() const
{
    if (status_ != 200)
        return false;
    if (stage_ == Stage::Done)
        return true;
    // Without a length the close itself ends the body; with 100 announced and 60 received it was
    // cut short. A chunked body counts only when Done.
    return stage_ == Stage::Body && (length_ < 0 || received_ == length_);
}
