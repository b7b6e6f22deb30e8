"""A DNS server that answers every MX question with one exchanger:
dns_peer.py EXCHANGE. Prints "ready PORT" once it listens on a free UDP
port of 127.0.0.1."""

import socket
import sys

from dnslib import MX, QTYPE, RR, DNSRecord


def main():
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    print("ready", sock.getsockname()[1], flush=True)
    while True:
        data, peer = sock.recvfrom(2048)
        request = DNSRecord.parse(data)
        reply = request.reply()
        if request.q.qtype == QTYPE.MX:
            reply.add_answer(RR(request.q.qname, QTYPE.MX, rdata=MX(sys.argv[1], 10)))
        sock.sendto(reply.pack(), peer)


if __name__ == "__main__":
    main()
