"""Reads a mail that aiosmtpd took: read_mail.py OUT FILE.

Prints the Reply-to header's address, the body's text (line ends as LF)
with its line breaks written as "|", and for FILE, which must be the one
attachment, "attachment equal" or "attachment differs".
"""

import email
import email.policy
import email.utils
import sys


def main():
    out, attached = sys.argv[1], sys.argv[2]
    message = email.message_from_bytes(open(out + ".wire", "rb").read(), policy=email.policy.default)
    print("reply-to", email.utils.parseaddr(str(message["Reply-to"]))[1])
    parts = list(message.iter_parts())
    print("body", parts[0].get_content().replace("\r\n", "\n").rstrip("\n").replace("\n", "|"))
    same = len(parts) == 2 and parts[1].get_content() == open(attached, "rb").read()
    print("attachment", "equal" if same else "differs")


if __name__ == "__main__":
    main()
