"""A scripted FTP server for what pyftpdlib will not do.

scripted_peer.py MODE LOG [CERT KEY]; prints "ready PORT", serves one
client and writes every line it receives to LOG.
MODE silent: greets, then never answers.
MODE tls: offers AUTH TLS and upgrades with CERT and KEY; answers USER and
PASS should they come.
MODE plain: logs in anyone and refuses every other command.
"""
import socket
import ssl
import sys


def main():
    mode, log = sys.argv[1], sys.argv[2]
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("ready %d" % listener.getsockname()[1], flush=True)
    conn, _ = listener.accept()
    out = open(log, "a", buffering=1)
    conn.sendall(b"220 scripted\r\n")
    reader = conn.makefile("rb")
    while True:
        line = reader.readline()
        if not line:
            return
        text = line.decode("latin-1").rstrip("\r\n")
        out.write(text + "\n")
        verb = text.split(" ")[0].upper()
        if mode == "silent":
            continue
        if verb == "FEAT":
            conn.sendall(b"211-Features:\r\n AUTH TLS\r\n211 End\r\n" if mode == "tls" else b"211 End\r\n")
        elif verb == "AUTH" and mode == "tls":
            conn.sendall(b"234 go ahead\r\n")
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(sys.argv[3], sys.argv[4])
            try:
                conn = context.wrap_socket(conn, server_side=True)
            except (ssl.SSLError, OSError):
                return
            reader = conn.makefile("rb")
        elif verb == "USER":
            conn.sendall(b"331 password\r\n")
        elif verb in ("PASS", "PBSZ", "PROT"):
            conn.sendall(b"230 in\r\n" if verb == "PASS" else b"200 ok\r\n")
        elif verb == "QUIT":
            conn.sendall(b"221 bye\r\n")
            return
        else:
            conn.sendall(b"502 not here\r\n")


main()
