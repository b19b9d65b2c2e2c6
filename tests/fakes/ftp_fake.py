#!/usr/bin/python3
"""FTP test peer (pyftpdlib) serving a folder to one user. A file whose name
begins with "cut" breaks off after its first kilobyte (426). Each --listed
name is added to every folder listing without being a file, as a hostile
server could list a name no file system holds ("../x.xml")."""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402


class BreakingFile:
    def __init__(self, f):
        self._f = f
        self._sent = False
        self.name = f.name
        self.closed = False

    def read(self, n=-1):
        if self._sent:
            raise RuntimeError("transfer broken off on purpose")
        self._sent = True
        return self._f.read(1024)

    def close(self):
        self.closed = True
        self._f.close()

    def __getattr__(self, attr):
        return getattr(self._f, attr)


class FS(AbstractedFS):
    listed = []

    def listdir(self, path):
        return list(super().listdir(path)) + list(self.listed)

    def open(self, filename, mode):
        f = super().open(filename, mode)
        if "r" in mode and os.path.basename(filename).startswith("cut"):
            return BreakingFile(f)
        return f


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--listed", action="append", default=[])
    args = parser.parse_args()
    FS.listed = args.listed
    logging.basicConfig(level=logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = FS
    handler.banner = "test ftp ready"
    handler.use_sendfile = False  # reads must go through the file object
    server = FTPServer(("127.0.0.1", 0), handler)
    fakeutil.exit_with_parent()
    fakeutil.report(server.socket.getsockname()[1])
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
