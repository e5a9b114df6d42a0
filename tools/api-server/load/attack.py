#!/usr/bin/env python3
"""Cheap connections against an api-server on loopback, and a normal client's latency meanwhile.

    tools/api-server/load/attack.py PORT [--idle 10000] [--slowloris 500] [--slow-keepalive 64]
                                         [--samples 400] [--seconds 60]

idle: connections that never send a byte. slowloris: requests whose header lines arrive one
every few seconds and never end. slow keep-alive: one connection each sending a whole request
every 4.5 s. Each reconnects when the server hangs up, so the count stays up. Once they are all open, a normal client sends one request at a time on a fresh
connection and the p50 / p99 / max of its answers are printed. Every socket stays on this
machine; the run ends by itself after --seconds.
"""

import argparse
import asyncio
import re
import resource
import socket
import statistics
import time

REQUEST = b"GET /v2/besthighscore?levelid=1 HTTP/1.1\r\nHost: attack\r\n\r\n"


async def connect(port, opened, kind):
    try:
        connection = await asyncio.open_connection("127.0.0.1", port)
    except OSError:
        opened["refused"] += 1
        await asyncio.sleep(0.5)
        return None
    opened[kind] += 1
    return connection


async def until_stopped(stop, seconds):
    try:
        await asyncio.wait_for(stop.wait(), seconds)
    except asyncio.TimeoutError:
        pass


async def idle(port, opened, stop):
    """Connects and sends nothing; connects again when the server hangs up."""
    while not stop.is_set():
        connection = await connect(port, opened, "idle")
        if connection is None:
            continue
        reader, writer = connection
        waits = [asyncio.ensure_future(reader.read()), asyncio.ensure_future(stop.wait())]
        _, pending = await asyncio.wait(waits, return_when=asyncio.FIRST_COMPLETED)
        for wait in pending:
            wait.cancel()
        writer.close()


async def slowloris(port, opened, stop, gap):
    """Sends a request line and then one header line every `gap` seconds, never the end."""
    while not stop.is_set():
        connection = await connect(port, opened, "slowloris")
        if connection is None:
            continue
        reader, writer = connection
        try:
            writer.write(b"GET /v2/besthighscore?levelid=1 HTTP/1.1\r\nHost: attack\r\n")
            n = 0
            while not stop.is_set() and not reader.at_eof():
                await writer.drain()
                await until_stopped(stop, gap)
                writer.write(b"X-Wait-%d: x\r\n" % n)
                n += 1
        except OSError:
            pass
        writer.close()


async def slow_keepalive(port, opened, stop, gap):
    """A whole request every `gap` seconds on one kept-alive connection."""
    while not stop.is_set():
        connection = await connect(port, opened, "slow keep-alive")
        if connection is None:
            continue
        reader, writer = connection
        try:
            while not stop.is_set():
                writer.write(REQUEST)
                await writer.drain()
                head = await reader.readuntil(b"\r\n\r\n")
                length = re.search(rb"(?i)\r\ncontent-length: *(\d+)", head)
                await reader.readexactly(int(length.group(1)) if length else 0)
                await until_stopped(stop, gap)
        except (OSError, asyncio.IncompleteReadError):
            pass
        writer.close()


def normal_request(port, timeout):
    start = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
        sock.sendall(b"GET /v2/besthighscore?levelid=1 HTTP/1.1\r\nHost: player\r\nConnection: close\r\n\r\n")
        answer = b""
        while True:
            chunk = sock.recv(4096)
            if not chunk:
                break
            answer += chunk
    if not answer.startswith(b"HTTP/1.1 200"):
        raise OSError("answer: %r" % answer[:40])
    return (time.monotonic() - start) * 1000


async def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("port", type=int)
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--slowloris", type=int, default=500)
    parser.add_argument("--slowloris-gap", type=float, default=4.0)
    parser.add_argument("--slow-keepalive", type=int, default=64)
    parser.add_argument("--samples", type=int, default=400)
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--timeout", type=float, default=40)
    args = parser.parse_args()

    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    stop = asyncio.Event()
    # Connections made of each kind (the first round, then each reconnection after a hang-up).
    opened = {"idle": 0, "slowloris": 0, "slow keep-alive": 0, "refused": 0}
    tasks = []
    for _ in range(args.idle):
        tasks.append(asyncio.create_task(idle(args.port, opened, stop)))
    for _ in range(args.slowloris):
        tasks.append(asyncio.create_task(slowloris(args.port, opened, stop, args.slowloris_gap)))
    for _ in range(args.slow_keepalive):
        tasks.append(asyncio.create_task(slow_keepalive(args.port, opened, stop, 4.5)))
    await asyncio.sleep(3)
    print("connections made:", opened, flush=True)

    latencies, failures = [], []
    deadline = time.monotonic() + args.seconds
    loop = asyncio.get_running_loop()
    while len(latencies) + len(failures) < args.samples and time.monotonic() < deadline:
        try:
            latencies.append(await loop.run_in_executor(None, normal_request, args.port, args.timeout))
        except OSError as error:
            failures.append(str(error))
        await asyncio.sleep(0.02)
    print("connections made by the end:", opened, flush=True)
    stop.set()
    await asyncio.gather(*tasks, return_exceptions=True)

    if latencies:
        latencies.sort()
        p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
        print("normal client: %d answered, %d failed; p50 %.1f ms, p99 %.1f ms, max %.1f ms"
              % (len(latencies), len(failures), statistics.median(latencies), p99, latencies[-1]))
    else:
        print("normal client: no answer in %d tries" % len(failures))
    for failure in failures[:5]:
        print("  failed:", failure)


if __name__ == "__main__":
    asyncio.run(main())
