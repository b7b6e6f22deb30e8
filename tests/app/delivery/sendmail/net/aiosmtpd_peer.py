"""aiosmtpd with AUTH LOGIN: aiosmtpd_peer.py OUT USER PASSWORD [CERT KEY].

Takes the login USER/PASSWORD only. With CERT and KEY it offers STARTTLS
and takes a login only over TLS; without them it takes the login in the
clear. Each message is written to OUT.eml, its envelope to OUT.envelope
(the sender, then each recipient, a line each, then "tls" or "plain"),
and the raw DATA bytes to OUT.wire. Prints "ready PORT" once it listens
on a free port of 127.0.0.1.
"""

import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def main():
    out, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
    context = None
    if len(sys.argv) > 5:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[4], sys.argv[5])

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            with open(out + ".wire", "wb") as f:
                f.write(envelope.original_content)
            with open(out + ".eml", "wb") as f:
                f.write(envelope.original_content)
            with open(out + ".envelope", "w") as f:
                f.write(envelope.mail_from + "\n")
                for r in envelope.rcpt_tos:
                    f.write(r + "\n")
                f.write(("tls" if session.ssl else "plain") + "\n")
            return "250 OK"

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login == user.encode() and auth_data.password == password.encode()
        return AuthResult(success=ok)

    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(
        Handler(),
        hostname="127.0.0.1",
        port=port,
        authenticator=authenticate,
        auth_required=True,
        auth_require_tls=context is not None,
        require_starttls=context is not None,
        tls_context=context,
        decode_data=False,
        data_size_limit=None,
    )
    controller.start()
    print("ready", port, flush=True)
    threading.Event().wait()


if __name__ == "__main__":
    main()
