#!/usr/bin/env python3
"""Clients that wrk cannot play, for bench/server-http.sh. Each prints one line of figures.

  server_clients.py arrivals HOST PORT RATE SECONDS   new clients at RATE a second: each sends
      one configuration request, reads the reply and leaves its connection open and idle, as
      the game's libcurl does; prints "p50_ms p99_ms max_ms answered failed"
  server_clients.py slow HOST PORT DRIPS SILENT SECONDS   opens DRIPS connections that send a
      header byte every 2 s and SILENT that send nothing, then a real request every 50 ms on a
      new connection for SECONDS; prints "p50_ms p99_ms max_ms answered failed"
  server_clients.py hostile HOST PORT   400 MB of headers, a chunked body of 400 MB, a
      Content-Length of 100 MB, each on its own connection, sent until the server refuses;
      prints the status each got
Every loop is bounded in count and time; connections come from 127.0.1.x, 100 per address.
"""
import asyncio
import socket
import sys
import time

BODY = b"synctype=branddata&appId=26&phoneType=android&ver=0"
REQUEST = (b"POST / HTTP/1.1\r\nHost: bench\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           b"Content-Length: %d\r\n\r\n" % len(BODY)) + BODY
count = 0


def source():
    global count
    count += 1
    return ("127.0.1.%d" % (1 + (count // 100) % 250), 0)


async def read_reply(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    await reader.readexactly(length)
    return int(head[9:12])


async def one_request(host, port, keep, timeout=5.0):
    start = time.perf_counter()
    reader, writer = await asyncio.wait_for(
        asyncio.open_connection(host, port, local_addr=source()), timeout)
    writer.write(REQUEST)
    status = await asyncio.wait_for(read_reply(reader), timeout)
    took = (time.perf_counter() - start) * 1000
    if keep is not None:
        keep.append(writer)
    else:
        writer.close()
    return status, took


def summary(times, failed):
    times.sort()
    if not times:
        return "nan nan nan 0 %d" % failed
    p = lambda q: times[min(len(times) - 1, int(q * len(times)))]
    return "%.2f %.2f %.2f %d %d" % (p(0.5), p(0.99), times[-1], len(times), failed)


async def arrivals(host, port, rate, seconds):
    times, failed, kept, tasks = [], 0, [], []

    async def client():
        nonlocal failed
        try:
            status, took = await one_request(host, port, kept)
            if status == 200:
                times.append(took)
            else:
                failed += 1
        except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError):
            failed += 1

    start = time.perf_counter()
    for i in range(int(rate * seconds)):
        delay = start + i / rate - time.perf_counter()
        if delay > 0:
            await asyncio.sleep(delay)
        tasks.append(asyncio.ensure_future(client()))
    await asyncio.gather(*tasks)
    for writer in kept:
        writer.close()
    print(summary(times, failed))


async def slow(host, port, drips, silent, seconds):
    held = []
    for _ in range(drips + silent):
        try:
            _, writer = await asyncio.open_connection(host, port, local_addr=source())
            held.append(writer)
        except OSError:
            pass
    dripping = held[:drips]
    for writer in dripping:
        writer.write(b"POST / HTTP/1.1\r\nHost: bench\r\nX-Drip: ")

    async def drip():
        while True:
            await asyncio.sleep(2)
            for writer in dripping:
                if not writer.is_closing():
                    writer.write(b"d")

    dripper = asyncio.ensure_future(drip())
    await asyncio.sleep(0.5)
    times, failed = [], 0
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        try:
            status, took = await one_request(host, port, None)
            if status == 200:
                times.append(took)
            else:
                failed += 1
        except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError):
            failed += 1
        await asyncio.sleep(0.05)
    dripper.cancel()
    for writer in held:
        writer.close()
    print(summary(times, failed))


def hostile(host, port):
    def flood(head, filler, total):
        sock = socket.create_connection((host, port), timeout=5, source_address=source())
        sock.settimeout(5)
        sent = 0
        try:
            sock.sendall(head)
            while sent < total:
                sent += sock.send(filler)
        except OSError:
            pass
        try:
            reply = sock.recv(64)
            status = reply[9:12].decode() if reply.startswith(b"HTTP/") else "closed"
        except OSError:
            status = "reset"
        sock.close()
        return "%s after %d MB" % (status, sent // 1000000)

    mb = 1000 * 1000
    results = [
        "headers:" + flood(b"GET /leaderboard HTTP/1.1\r\nHost: bench\r\n",
                           b"X-Filler: " + b"v" * 1000 + b"\r\n", 400 * mb),
        "chunked:" + flood(b"POST / HTTP/1.1\r\nHost: bench\r\nContent-Type: "
                           b"application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n",
                           b"1000\r\n" + b"a" * 4096 + b"\r\n", 400 * mb),
        "length:" + flood(b"POST / HTTP/1.1\r\nHost: bench\r\nContent-Type: "
                          b"application/x-www-form-urlencoded\r\nContent-Length: 100000000\r\n\r\n",
                          b"a" * 65536, 100 * mb),
    ]
    print(" ".join(r.replace(" ", "_") for r in results))


def main():
    kind, host, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if kind == "arrivals":
        asyncio.run(arrivals(host, port, float(sys.argv[4]), float(sys.argv[5])))
    elif kind == "slow":
        asyncio.run(slow(host, port, int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6])))
    else:
        hostile(host, port)


if __name__ == "__main__":
    main()
