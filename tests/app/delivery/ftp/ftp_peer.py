"""pyftpdlib on 127.0.0.1 for the FTP control's tests.

ftp_peer.py ROOT PORT [options]; prints "ready PORT" once it listens.
Options: --tls CERT KEY (TLS_FTPHandler, TLS required for the login),
--without CMD (take a command out, e.g. MLSD), --masquerade ADDRESS (the
address PASV replies name), --log FILE (the command lines received).
User "anna" with password "secret" may do everything in ROOT; the
anonymous user may read.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, port = sys.argv[1], int(sys.argv[2])
    args = sys.argv[3:]
    handler = FTPHandler
    log = None
    without = []
    masquerade = None
    tls = None
    while args:
        a = args.pop(0)
        if a == "--tls":
            tls = (args.pop(0), args.pop(0))
        elif a == "--without":
            without.append(args.pop(0))
        elif a == "--masquerade":
            masquerade = args.pop(0)
        elif a == "--log":
            log = args.pop(0)
    if tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile, handler.keyfile = tls
        handler.tls_control_required = True
        handler.tls_data_required = True
    authorizer = DummyAuthorizer()
    authorizer.add_user("anna", "secret", root, perm="elradfmwMT")
    authorizer.add_anonymous(root)
    handler.authorizer = authorizer
    handler.banner = "peer ready"
    handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items() if k not in without}
    if masquerade:
        handler.masquerade_address = masquerade
    if log:
        out = open(log, "a", buffering=1)
        original = handler.pre_process_command

        def record(self, line, cmd, arg):
            out.write(line + "\n")
            return original(self, line, cmd, arg)

        handler.pre_process_command = record
    logging.basicConfig(level=logging.CRITICAL)
    server = FTPServer(("127.0.0.1", port), handler)
    print("ready %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


main()
