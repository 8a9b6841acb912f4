# A loopback FTP server for the tests: pyftpdlib with one account, optionally slowed, optionally over TLS.
# Prints "PORT <n>" once it listens.  Run with /usr/bin/python3 (Debian's python3-pyftpdlib).
import argparse
import logging
import os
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
p.add_argument("--tls", metavar="CERTFILE", help="require TLS on control and data; write a new self-signed "
               "certificate for 127.0.0.1 to CERTFILE (readable by all) and its key to CERTFILE.key")
p.add_argument("--log-commands", action="store_true", help="print every command received, with whether the "
               "control connection was encrypted, as 'CMD <0|1> <line>' on standard error")
a = p.parse_args()


def write_self_signed(path):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    with open(path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    os.chmod(path, 0o644)
    with open(os.open(path + ".key", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))

logging.basicConfig(stream=sys.stderr, level=logging.WARNING)
authorizer = DummyAuthorizer()
authorizer.add_user(a.user, a.password, a.root, perm="elr")
if a.tls:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
    write_self_signed(a.tls)
    base = TLS_FTPHandler

    class SecureDTPHandler(TLS_DTPHandler):
        """pyftpdlib 1.5.7 drops a data connection whose TLS handshake begins before the transfer command,
        as libcurl's does; reading while the handshake is under way keeps it (fixed upstream later)."""

        def readable(self):
            return self._ssl_accepting or super().readable()
else:
    base = FTPHandler


class Handler(base):
    def pre_process_command(self, line, cmd, arg):
        if a.log_commands:
            secure = 1 if getattr(self, "_ssl_established", False) else 0
            print("CMD", secure, line, file=sys.stderr, flush=True)
        return super().pre_process_command(line, cmd, arg)


handler = Handler
if a.tls:
    handler.certfile = a.tls
    handler.keyfile = a.tls + ".key"
    handler.tls_control_required = True
    handler.tls_data_required = True
    handler.dtp_handler = SecureDTPHandler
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
