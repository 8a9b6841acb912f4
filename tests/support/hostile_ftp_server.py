# A hostile FTP server for the tests, on 127.0.0.1 only: plain FTP, one account, passive mode. It serves the
# files of --root, and besides them:
#   --huge NAME     a file of --huge-size bytes (default 3 GB) made up as it is sent, never stored; its SIZE is
#                   told unless --hide-size
#   --slow NAME     a file of --root sent at --slow-rate bytes a second (default 2)
# Prints "PORT <n>" once it listens; during each RETR "SENT <name> <bytes>" on standard error, with the bytes
# the client's socket has taken so far (the last line of a download tells its total).  Run with /usr/bin/python3.
import argparse
import os
import socket
import sys
import threading
import time

p = argparse.ArgumentParser()
p.add_argument("--root", required=True)
p.add_argument("--user", required=True)
p.add_argument("--password", required=True)
p.add_argument("--huge", action="append", default=[])
p.add_argument("--huge-size", type=int, default=3 * 1024 ** 3)
p.add_argument("--hide-size", action="store_true")
p.add_argument("--slow", action="append", default=[])
p.add_argument("--slow-rate", type=int, default=2)
a = p.parse_args()


def log(*words):
    print(*words, file=sys.stderr, flush=True)


class Session(threading.Thread):
    def __init__(self, conn):
        super().__init__(daemon=True)
        self.conn = conn
        self.cwd = "/"
        self.passive = None
        self.logged_in = False

    def reply(self, text):
        self.conn.sendall((text + "\r\n").encode("utf-8"))

    def local(self, name):
        path = os.path.normpath(os.path.join(self.cwd, name))
        return os.path.join(a.root, path.lstrip("/"))

    def run(self):
        try:
            self.reply("220 hazir")
            reader = self.conn.makefile("rb")
            for raw in reader:
                line = raw.decode("utf-8", "replace").rstrip("\r\n")
                cmd, _, arg = line.partition(" ")
                cmd = cmd.upper()
                log("CMD", line if cmd != "PASS" else "PASS ***")
                if not self.handle(cmd, arg):
                    break
        except OSError:
            pass
        finally:
            self.conn.close()

    def handle(self, cmd, arg):
        if cmd == "USER":
            self.reply("331 parola")
        elif cmd == "PASS":
            self.logged_in = arg == a.password
            self.reply("230 tamam" if self.logged_in else "530 hayir")
        elif cmd in ("AUTH", "PBSZ", "PROT"):
            self.reply("502 yok")
        elif not self.logged_in:
            self.reply("530 once giris")
        elif cmd == "PWD":
            self.reply('257 "%s"' % self.cwd)
        elif cmd == "CWD":
            target = os.path.normpath(os.path.join(self.cwd, arg))
            if os.path.isdir(os.path.join(a.root, target.lstrip("/"))):
                self.cwd = target
                self.reply("250 tamam")
            else:
                self.reply("550 klasor yok")
        elif cmd == "TYPE":
            self.reply("200 tamam")
        elif cmd == "EPSV":
            self.open_passive()
            self.reply("229 Pasif (|||%d|)" % self.passive.getsockname()[1])
        elif cmd == "PASV":
            self.open_passive()
            port = self.passive.getsockname()[1]
            self.reply("227 Pasif (127,0,0,1,%d,%d)" % (port // 256, port % 256))
        elif cmd == "SIZE":
            if arg in a.huge:
                self.reply("502 SIZE yok" if a.hide_size else "213 %d" % a.huge_size)
            elif os.path.isfile(self.local(arg)):
                self.reply("213 %d" % os.path.getsize(self.local(arg)))
            else:
                self.reply("550 dosya yok")
        elif cmd == "RETR":
            self.retr(arg)
        elif cmd == "QUIT":
            self.reply("221 gule gule")
            return False
        else:
            self.reply("502 yok")
        return True

    def open_passive(self):
        if self.passive:
            self.passive.close()
        self.passive = socket.socket()
        self.passive.bind(("127.0.0.1", 0))
        self.passive.listen(1)

    def retr(self, name):
        huge = name in a.huge
        if not huge and not os.path.isfile(self.local(name)):
            self.reply("550 dosya yok")
            return
        if not self.passive:
            self.reply("425 pasif yok")
            return
        self.reply("150 gonderiliyor")
        data, _ = self.passive.accept()
        self.passive.close()
        self.passive = None
        sent = 0
        try:
            if huge:
                # Small pieces with a pause: the client's stop shows in what this side could send.
                chunk = b"x" * 512
                while sent < a.huge_size:
                    sent += data.send(chunk[: a.huge_size - sent])
                    log("SENT", name, sent)
                    time.sleep(0.02)
            else:
                with open(self.local(name), "rb") as f:
                    content = f.read()
                if name in a.slow:
                    while sent < len(content):
                        sent += data.send(content[sent : sent + a.slow_rate])
                        log("SENT", name, sent)
                        time.sleep(1.0)
                else:
                    data.sendall(content)
                    sent = len(content)
            data.close()
            log("SENT", name, sent)
            self.reply("226 bitti")
        except OSError:
            data.close()
            log("SENT", name, sent)
            try:
                self.reply("426 kesildi")
            except OSError:
                pass


server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(8)
print("PORT", server.getsockname()[1], flush=True)
while True:
    conn, _ = server.accept()
    Session(conn).start()
