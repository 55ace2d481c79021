#!/usr/bin/env python3
"""Uploads small files to the server from many threads, kills the server with
SIGKILL half-way, then counts the files kept against the uploads answered 200,
one for one: every answered upload must be on disk whole.
Arguments: port, server pid, pages folder."""
import os
import signal
import socket
import sys
import threading
import time

port, pid, pages = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
answered = []
lock = threading.Lock()
stop = threading.Event()


def content(name):
    return (name * 64).encode()[:2048]


def client(index):
    n = 0
    while not stop.is_set():
        n += 1
        name = "k%d-%d" % (index, n)
        body = b"u:p:pages::::0\0" + content(name)
        head = "PUT /u/%s.txt HTTP/1.0\r\nContent-Length: %d\r\n\r\n" % (name, len(body))
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            s.sendall(head.encode() + body)
            reply = b""
            while True:
                chunk = s.recv(4096)
                if not chunk:
                    break
                reply += chunk
            s.close()
        except OSError:
            continue
        if reply.startswith(b"HTTP/1.0 200"):
            with lock:
                answered.append(name)


threads = [threading.Thread(target=client, args=(i,)) for i in range(32)]
for t in threads:
    t.start()
time.sleep(2.0)
os.kill(pid, signal.SIGKILL)
stop.set()
for t in threads:
    t.join()
folder = os.path.join(pages, "u")
kept = {f[:-4] for f in os.listdir(folder) if f.startswith("k") and f.endswith(".txt")}
answered_set = set(answered)


def whole(name):
    with open(os.path.join(folder, name + ".txt"), "rb") as f:
        return f.read() == content(name)


lost = sorted(n for n in answered_set if n not in kept or not whole(n))
unanswered = kept - answered_set
print("kill check: %d uploads answered 200 before SIGKILL, %d files kept, %d of them answered: "
      "%d answered uploads missing or incomplete, %d files whose answer the kill cut off"
      % (len(answered), len(kept), len(kept & answered_set), len(lost), len(unanswered)))
if len(answered_set) != len(answered):
    print("kill check: %d names answered twice" % (len(answered) - len(answered_set)))
sys.exit(1 if lost or len(answered_set) != len(answered) else 0)
