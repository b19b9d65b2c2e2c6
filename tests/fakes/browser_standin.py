#!/usr/bin/python3
"""Stands in for the user's browser as the desktop's opener: writes the
address it is asked to open to the file named by WEXMORA_TEST_BROWSER_LOG,
then follows the redirects from there (the sign-in page, the callback page,
the local listener) and writes what the last page answered, without any
proxy."""
import os
import sys
import urllib.error
import urllib.request


def main():
    url = sys.argv[1] if len(sys.argv) > 1 else ""
    log = os.environ.get("WEXMORA_TEST_BROWSER_LOG", "")
    lines = [url]
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    try:
        with opener.open(url, timeout=20) as answer:
            lines.append("%d %s" % (answer.status, answer.geturl()))
    except urllib.error.HTTPError as e:
        lines.append("%d %s" % (e.code, e.geturl()))
    except Exception as e:  # the listener may be gone: the test reads it
        lines.append("error %s" % e)
    if not log:
        return
    try:
        with open(log + ".tmp", "w") as f:
            f.write("\n".join(lines) + "\n")
        os.replace(log + ".tmp", log)
    except OSError:
        pass  # the test that started it is over


if __name__ == "__main__":
    main()
