#!/usr/bin/python3
"""SFTP test peer (asyncssh): one user with a password, a folder as its
whole file system. The host key is read from --host-key, or generated and
written there (its public line beside it, with ".pub"). --other-key writes
the public line of a fresh, unrelated key, for a changed-key test."""
import argparse
import asyncio
import os
import sys
import warnings

warnings.filterwarnings("ignore")
import asyncssh  # noqa: E402

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402


def load_or_make(path):
    if os.path.exists(path):
        return asyncssh.read_private_key(path)
    key = asyncssh.generate_private_key("ssh-ed25519")
    key.write_private_key(path)
    key.write_public_key(path + ".pub")
    return key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--host-key", required=True)
    parser.add_argument("--other-key")
    args = parser.parse_args()

    key = load_or_make(args.host_key)
    if args.other_key:
        asyncssh.generate_private_key("ssh-ed25519").write_public_key(args.other_key)

    class Server(asyncssh.SSHServer):
        def begin_auth(self, username):
            return True

        def password_auth_supported(self):
            return True

        def validate_password(self, username, password):
            return username == args.user and password == args.password

    def sftp(chan):
        return asyncssh.SFTPServer(chan, chroot=args.root)

    async def run():
        server = await asyncssh.listen("127.0.0.1", 0, server_host_keys=[key],
                                       server_factory=Server, sftp_factory=sftp,
                                       allow_scp=False)
        fakeutil.exit_with_parent()
        fakeutil.report(server.sockets[0].getsockname()[1])
        await asyncio.Event().wait()

    asyncio.run(run())


if __name__ == "__main__":
    main()
