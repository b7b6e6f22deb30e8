"""A scripted DNS server on 127.0.0.1 for the MX lookup's tests.

Usage: dns_peer.py PORT ZONES_JSON. PORT 0 takes a free port. It prints
"ready PORT" once it listens and "query ID NAME" for every query, before
answering. ZONES_JSON maps a lower-case name to what it answers:
  {"mx": [[preference, host], ...]}  MX answers in this order
  {"cname": target, "mx": [...]}     a CNAME first, then the MX answers
  {"silent": true}                   no reply at all
  {"decoys": ["id", "question", "port", "address"], "mx": [...]}
      before the reply, one that a client must drop: another identifier,
      another question, sent from another port, sent from 127.0.0.2
Any other name gets NXDOMAIN without answers.
"""
import json
import socket
import sys

from dnslib import CNAME, DNSLabel, DNSRecord, MX, QTYPE, RCODE, RR


def answer(request, zone, qname):
    reply = request.reply()
    if zone is None:
        reply.header.rcode = RCODE.NXDOMAIN
        return reply
    if "cname" in zone:
        reply.add_answer(RR(qname, QTYPE.CNAME, rdata=CNAME(zone["cname"]), ttl=60))
    for preference, host in zone.get("mx", []):
        reply.add_answer(RR(qname, QTYPE.MX, rdata=MX(host, preference), ttl=60))
    return reply


def decoy(request, qname, kind):
    # A copy: the reply shares its question with the request.
    fake = DNSRecord.parse(request.pack()).reply()
    fake.add_answer(RR(qname, QTYPE.MX, rdata=MX("decoy-%s.invalid" % kind, 0), ttl=60))
    if kind == "id":
        fake.header.id = (request.header.id + 1) & 0xFFFF
    if kind == "question":
        fake.questions[0].qname = DNSLabel("decoy." + qname)
    return fake.pack()


def main():
    port = int(sys.argv[1])
    zones = json.loads(sys.argv[2])
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", port))
    port = server.getsockname()[1]
    other_port = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    other_port.bind(("127.0.0.1", 0))
    other_address = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    other_address.bind(("127.0.0.2", port))
    print("ready %d" % port, flush=True)
    while True:
        data, client = server.recvfrom(4096)
        request = DNSRecord.parse(data)
        qname = str(request.q.qname).rstrip(".").lower()
        print("query %d %s" % (request.header.id, qname), flush=True)
        zone = zones.get(qname)
        if zone and zone.get("silent"):
            continue
        for kind in (zone or {}).get("decoys", []):
            sender = {"port": other_port, "address": other_address}.get(kind, server)
            sender.sendto(decoy(request, qname, kind), client)
        server.sendto(answer(request, zone, qname).pack(), client)


if __name__ == "__main__":
    main()
