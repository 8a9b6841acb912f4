# A loopback FTP server for the tests: pyftpdlib with one account, optionally slowed.
# Prints "PORT <n>" once it listens.  Run with /usr/bin/python3 (Debian's python3-pyftpdlib).
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument("--root", required=True)
p.add_argument("--user", required=True)
p.add_argument("--password", required=True)
p.add_argument("--send-limit", type=int, default=0, help="bytes per second sent to the client")
p.add_argument("--stall-after", type=int, default=-1, help="send this many bytes of a file, then nothing more")
a = p.parse_args()

logging.basicConfig(stream=sys.stderr, level=logging.WARNING)
authorizer = DummyAuthorizer()
authorizer.add_user(a.user, a.password, a.root, perm="elr")
handler = FTPHandler
handler.authorizer = authorizer
handler.auth_failed_timeout = 0.2
if a.send_limit > 0:
    ThrottledDTPHandler.write_limit = a.send_limit
    handler.dtp_handler = ThrottledDTPHandler
elif a.stall_after >= 0:
    class StallingDTPHandler(DTPHandler):
        """Sends the first bytes, then keeps the data connection open without sending more."""
        sent = 0

        def use_sendfile(self):
            return False

        def send(self, data):
            room = a.stall_after - self.sent
            if room <= 0:
                self.del_channel()
                return 0
            n = super().send(data[:room])
            self.sent += n
            return n

    StallingDTPHandler.ac_out_buffer_size = 4096
    handler.dtp_handler = StallingDTPHandler
server = FTPServer(("127.0.0.1", 0), handler)
print("PORT", server.address[1], flush=True)
server.serve_forever()
