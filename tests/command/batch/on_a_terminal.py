"""Runs a command on a pseudo-terminal and gives back all it wrote there.

As a program: on_a_terminal.py COMMAND [ARG ...] prints that output.
"""
import fcntl
import os
import pty
import struct
import sys
import termios


def run_on_terminal(argv, term=None, cols=None):
    pid, fd = pty.fork()
    if pid == 0:
        if term is not None:
            os.environ["TERM"] = term
        os.execv(argv[0], argv)
    if cols is not None:
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, cols, 0, 0))
    data = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal's other side closed
            break
        if not chunk:
            break
        data += chunk
    os.waitpid(pid, 0)
    return data.decode("utf-8", "replace")


if __name__ == "__main__":
    sys.stdout.write(run_on_terminal(sys.argv[1:]))
