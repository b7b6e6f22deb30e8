"""An HTTP server whose answers are chosen by the request's path:
http_peer.py FOLDER.

/file/NAME    the file NAME of FOLDER, with Content-Length (404 if none)
/plain/N      N bytes with Content-Length, in one piece
/nolength/N   N bytes without Content-Length, the end told by the close
/headeronly   the header alone in one send, then its body of 5 bytes
/split        a header cut in two sends, then its body
/chunked      a chunked body of three chunks and a trailer, in pieces
/brokenchunk  a chunked body whose second size is not a number
/cutchunk     a chunked body closed before its last chunk
/missing      404 with an error page
/short        Content-Length 100 and 50 bytes, then the close
/stall        the header with Content-Length 10, then silence, open
/http10       "HTTP/1.0 200 OK" and a body without length
/slow/NAME    like /file/NAME, but the body's second half waits until a
              file "go" is in FOLDER

Every request is printed as "request " + its bytes in hex; the port as
"ready PORT" once the server listens.
"""

import asyncio
import os
import sys

PAUSE = 0.05


def pattern(n):
    unit = bytes(range(256))
    return (unit * (n // 256 + 1))[:n]


def header(status, fields):
    lines = ["HTTP/1.1 " + status] + fields + ["Connection: close", "", ""]
    return "\r\n".join(lines).encode()


async def serve(reader, writer, folder):
    request = b""
    while b"\r\n\r\n" not in request:
        piece = await reader.read(4096)
        if not piece:
            break
        request += piece
    print("request " + request.hex(), flush=True)
    path = request.split(b" ")[1].decode() if request.count(b" ") >= 2 else "/"
    sends = []
    if path.startswith("/file/"):
        name = os.path.join(folder, os.path.basename(path[6:]))
        if os.path.isfile(name):
            body = open(name, "rb").read()
            sends = [header("200 OK", ["Content-Length: %d" % len(body)]) + body]
        else:
            sends = [header("404 Not Found", ["Content-Length: 9"]) + b"not found"]
    elif path.startswith("/slow/"):
        name = os.path.join(folder, os.path.basename(path[6:]))
        body = open(name, "rb").read() if os.path.isfile(name) else b""
        half = len(body) // 2
        writer.write(header("200 OK", ["Content-Length: %d" % len(body)]) + body[:half])
        await writer.drain()
        while not os.path.exists(os.path.join(folder, "go")):
            await asyncio.sleep(0.02)
        sends = [body[half:]]
    elif path.startswith("/plain/"):
        body = pattern(int(path[7:]))
        writer.write(header("200 OK", ["Content-Length: %d" % len(body)]))
        view = memoryview(body)
        for at in range(0, len(body), 1 << 20):
            writer.write(view[at:at + (1 << 20)])
            await writer.drain()
    elif path.startswith("/nolength/"):
        sends = [header("200 OK", []) + pattern(int(path[10:]))]
    elif path == "/headeronly":
        sends = [header("200 OK", ["Content-Length: 5"]), b"hello"]
    elif path == "/split":
        full = header("200 OK", ["Content-Type: text/plain", "Content-Length: 4"])
        sends = [full[:20], full[20:] + b"body"]
    elif path == "/chunked":
        sends = [header("200 OK", ["Transfer-Encoding: chunked"]) + b"5\r\nhel",
                 b"lo\r\n7;ext=1\r\n, world\r\n", b"1\r\n!\r\n0\r\nX-Trailer: y\r\n\r\n"]
    elif path == "/brokenchunk":
        sends = [header("200 OK", ["Transfer-Encoding: chunked"]) + b"5\r\nhello\r\nzz\r\nabc\r\n0\r\n\r\n"]
    elif path == "/cutchunk":
        sends = [header("200 OK", ["Transfer-Encoding: chunked"]) + b"5\r\nhello\r\n"]
    elif path == "/missing":
        sends = [header("404 Not Found", ["Content-Length: 9"]) + b"not found"]
    elif path == "/short":
        sends = [header("200 OK", ["Content-Length: 100"]) + pattern(50)]
    elif path == "/stall":
        writer.write(header("200 OK", ["Content-Length: 10"]))
        await writer.drain()
        await asyncio.sleep(3600)
    elif path == "/http10":
        sends = [b"HTTP/1.0 200 OK\r\n\r\nold"]
    else:
        sends = [header("200 OK", ["Content-Length: 2"]) + b"ok"]
    for i, piece in enumerate(sends):
        if i > 0:
            await asyncio.sleep(PAUSE)
        writer.write(piece)
        await writer.drain()
    writer.close()


async def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    server = await asyncio.start_server(lambda r, w: serve(r, w, folder), "127.0.0.1", 0)
    print("ready %d" % server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
