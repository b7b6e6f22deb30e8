"""A mail server that follows a script: scripted_peer.py SCRIPT.json LOG PORT.

The script is {"greeting": reply, "rules": [[prefix, reply], ...],
"cert": path, "key": path}. A reply is a list of chunks sent one after
another (the peer waits for each to leave and pauses briefly between
them, so that they arrive apart), or null for no answer at all. The
first rule whose prefix starts the received line (case aside) answers it,
the prefix "" only an empty line;
a line that no rule names is answered with "500 unknown". After a reply
of 354 the lines up to "." are the message, and the rule "." answers it.
A reply whose first chunk is "TLS:" followed by the text sends the text
and then upgrades the connection with the script's certificate.

Every line received is appended to LOG; the port is printed as
"ready PORT" once the server listens (PORT 0 picks a free one).
"""

import asyncio
import json
import ssl
import sys


def main():
    script = json.load(open(sys.argv[1]))
    log = open(sys.argv[2], "a", buffering=1)
    port = int(sys.argv[3])

    def record(line):
        log.write(line + "\n")

    async def answer(writer, reply):
        if reply is None:
            return False
        upgrade = False
        for i, chunk in enumerate(reply):
            if i == 0 and chunk.startswith("TLS:"):
                chunk = chunk[4:]
                upgrade = True
            if i > 0:
                await asyncio.sleep(0.1)
            writer.write(chunk.encode("latin-1"))
            await writer.drain()
        return upgrade

    async def handle(reader, writer):
        await answer(writer, script.get("greeting"))
        in_data = False
        try:
            while True:
                raw = await reader.readline()
                if not raw:
                    break
                line = raw.decode("latin-1").rstrip("\r\n")
                record(line)
                if in_data:
                    if line != ".":
                        continue
                    in_data = False
                reply = ["500 unknown\r\n"]
                for prefix, rule_reply in script["rules"]:
                    if line.upper().startswith(prefix.upper()) and (prefix or not line):
                        reply = rule_reply
                        break
                if reply is not None and reply and reply[0].startswith("354"):
                    in_data = True
                if await answer(writer, reply):
                    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
                    context.load_cert_chain(script["cert"], script["key"])
                    await writer.start_tls(context)
                if reply and reply[-1].startswith(("221", "+OK bye")):
                    break
        except (ConnectionError, ssl.SSLError):
            record("<tls or connection failed>")
        writer.close()

    async def serve():
        server = await asyncio.start_server(handle, "127.0.0.1", port)
        print("ready", server.sockets[0].getsockname()[1], flush=True)
        async with server:
            await server.serve_forever()

    asyncio.run(serve())


if __name__ == "__main__":
    main()
