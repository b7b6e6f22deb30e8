"""Checks a mail that aiosmtpd took: check_message.py OUT BODY FILE...

OUT is the peer's output name (OUT.eml, OUT.wire); BODY a file with the
body's text as the reader should see it; each FILE an attachment that must
arrive byte for byte, in order. Prints what is wrong, or nothing; the exit
status is 1 when something is.
"""

import email
import email.policy
import sys


def main():
    out, body_file, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    problems = []
    wire = open(out + ".wire", "rb").read()
    if wire.replace(b"\r\n", b"").find(b"\n") >= 0 or wire.replace(b"\r\n", b"").find(b"\r") >= 0:
        problems.append("a bare LF or CR in DATA")
    message = email.message_from_bytes(wire, policy=email.policy.default)
    order = [k for k in message.keys()]
    expected = ["Message-ID", "From", "To", "Subject", "Reply-to", "Date", "MIME-Version", "Content-Type"]
    if order != expected:
        problems.append("headers in the order %s" % order)
    parts = list(message.iter_parts())
    text = parts[0].get_content().replace("\r\n", "\n").rstrip("\n")
    want = open(body_file, encoding="utf-8").read()
    if text != want:
        problems.append("body %r, not %r" % (text, want))
    attachments = parts[1:]
    if len(attachments) != len(files):
        problems.append("%d attachments, not %d" % (len(attachments), len(files)))
    for part, name in zip(attachments, files):
        if part.get_content() != open(name, "rb").read():
            problems.append("attachment %s differs" % part.get_filename())
        if part.get_filename() != name.rsplit("/", 1)[-1]:
            problems.append("attachment named %s" % part.get_filename())
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
