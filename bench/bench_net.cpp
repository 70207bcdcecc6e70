// bench_net.cpp -- what the network thread costs while nothing happens, how
// long the main thread waits to open and close the versus host while that
// thread services it, how soon the thread ends on `quitting`, and a burst of
// loopback joins against the one-peer host while the main thread keeps frames,
// and a hostile flood of the open host (memory and network thread CPU).
//
// The service logs like the game does: its lines go to vexmora_log.txt in the
// working directory (opened before main runs) and to stdout, which this
// program points at /dev/null; the report goes to stderr (`bench_net 2>&1`).
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "measure.h"
#include "net/Networking.h"
#include "net_enet_client.h"
#include "net_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// NetRunningThread (tests/support): NetThread() on its own thread, its CPU
// clock readable from outside, stopped within this limit.
constexpr auto kStopLimit = std::chrono::seconds(10);

// CPU the idle network thread burns per wall second (manual time = CPU
// seconds per second). Arg 0: no host; arg 1: the lobby's host open, no peer.
void BM_NetThreadIdleCpu(benchmark::State &state) {
    Networking &net = Networking::getInstance();
    if (state.range(0) == 1) net.Host();
    NetRunningThread thread;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it settle into its loop
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpuBefore = thread.CpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double used = thread.CpuSeconds() - cpuBefore;
        const double took = Seconds(Clock::now() - start);
        state.SetIterationTime(used / took);
        cpu += used;
        wall += took;
    }
    state.counters["core_pct"] = 100.0 * cpu / wall;
    thread.Stop(kStopLimit);
    net.DestroyHost();
}
BENCHMARK(BM_NetThreadIdleCpu)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The lobby opening and closing while the thread services the host: what the
// main thread waits in Host and in DestroyHost (wall time, log lines
// included), with the longest DestroyHost of the run as a counter.
void BM_HostAndDestroyHostWhileServiced(benchmark::State &state) {
    Networking &net = Networking::getInstance();
    NetRunningThread thread;
    Clock::duration longestHost{}, longestDestroy{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        net.Host();
        const Clock::time_point hosted = Clock::now();
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the thread is inside Frame now
        state.ResumeTiming();
        const Clock::time_point leaving = Clock::now();
        net.DestroyHost();
        const Clock::time_point left = Clock::now();
        longestHost = std::max(longestHost, hosted - start);
        longestDestroy = std::max(longestDestroy, left - leaving);
    }
    state.counters["host_max_us"] = Seconds(longestHost) * 1e6;
    state.counters["destroy_max_us"] = Seconds(longestDestroy) * 1e6;
}
BENCHMARK(BM_HostAndDestroyHostWhileServiced)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

// From `quitting` to the thread's end, with the lobby's host open (the thread
// is inside Frame's one-second quiet wait when the flag goes up).
void BM_QuitToThreadEndWhileHosting(benchmark::State &state) {
    Networking &net = Networking::getInstance();
    net.Host();
    Clock::duration longest{};
    for (auto _ : state) {
        std::thread thread(NetThread);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Clock::time_point raised = Clock::now();
        quitting = true;
        thread.join();
        const Clock::duration took = Clock::now() - raised;
        quitting = false;
        state.SetIterationTime(Seconds(took));
        longest = std::max(longest, took);
    }
    state.counters["max_us"] = Seconds(longest) * 1e6;
    net.DestroyHost();
}
BENCHMARK(BM_QuitToThreadEndWhileHosting)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 50 loopback clients try to join the one-peer host at once while the main
// thread keeps 60 frames per second, asking GetAuthority each frame as the
// lobby does. Counters: clients let in (should be 1), the longest frame (a
// 16.7 ms sleep plus whatever the machine adds) and the longest GetAuthority,
// the one part of the frame that waits on the service's lock.
void BM_JoinBurstWhileHosting(benchmark::State &state) {
    constexpr int kClients = 50;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    Networking &net = Networking::getInstance();
    double accepted = 0, longestFrameMs = 0, longestAskUs = 0;
    for (auto _ : state) {
        net.Host();
        NetRunningThread thread;
        std::atomic<int> admitted{0};
        std::atomic<bool> done{false};
        std::thread burst([&] {
            std::vector<ENetHost *> clients;
            ENetAddress server{};
            enet_address_set_host_ip(&server, "127.0.0.1");
            server.port = Networking::kPort;
            for (int i = 0; i < kClients; ++i) {
                ENetHost *client = enet_host_create(nullptr, 1, 1, 0, 0);
                if (client == nullptr) continue;
                enet_host_connect(client, &server, 1, 0);
                clients.push_back(client);
            }
            const Clock::time_point until = Clock::now() + std::chrono::seconds(2);
            std::vector<bool> in(clients.size(), false);
            while (Clock::now() < until) {
                for (size_t i = 0; i < clients.size(); ++i) {
                    ENetEvent event;
                    while (enet_host_service(clients[i], &event, 0) > 0) {
                        if (event.type == ENET_EVENT_TYPE_CONNECT && !in[i]) {
                            in[i] = true;
                            ++admitted;
                        }
                        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            for (ENetHost *client : clients) enet_host_destroy(client);
            done = true;
        });
        Clock::time_point frameStart = Clock::now();
        while (!done) {
            const Clock::time_point asking = Clock::now();
            benchmark::DoNotOptimize(net.GetAuthority());
            longestAskUs = std::max(longestAskUs, Seconds(Clock::now() - asking) * 1e6);
            std::this_thread::sleep_until(frameStart + kFrame);
            const Clock::time_point now = Clock::now();
            longestFrameMs =
                std::max(longestFrameMs, std::chrono::duration<double, std::milli>(now - frameStart).count());
            frameStart = now;
        }
        burst.join();
        thread.Stop(kStopLimit);
        net.DestroyHost();
        accepted = admitted;
    }
    state.counters["admitted"] = accepted;
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["authority_max_us"] = longestAskUs;
}
BENCHMARK(BM_JoinBurstWhileHosting)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The open host under the tests' flood (20 000 junk datagrams of 1200 bytes,
// a client sending two 16 MiB packets and 4 000 reliable 900-byte ones) while
// the main thread keeps 60 frames per second asking GetAuthority. Counters:
// resident and peak memory before and after (kB; the flood's own payload is
// allocated before the first reading), the network thread's CPU as a share
// of one core over the flood, the longest GetAuthority, the flood's length.
void BM_FloodWhileHosting(benchmark::State &state) {
    Networking &net = Networking::getInstance();
    for (auto _ : state) {
        net.Host();
        NetRunningThread thread;
        NetFlood flood;
        const long rssBefore = StatusKilobytes("VmRSS:"), peakBefore = StatusKilobytes("VmHWM:");
        const double cpuBefore = thread.CpuSeconds();
        const NetFloodFrames kept = NetFloodWhileFraming(
            flood, Networking::kPort, [&] { benchmark::DoNotOptimize(net.GetAuthority()); });
        const double wall = kept.seconds;
        const double cpu = thread.CpuSeconds() - cpuBefore;
        state.counters["rss_before_kb"] = rssBefore;
        state.counters["rss_after_kb"] = StatusKilobytes("VmRSS:");
        state.counters["peak_before_kb"] = peakBefore;
        state.counters["peak_after_kb"] = StatusKilobytes("VmHWM:");
        state.counters["thread_core_pct"] = 100.0 * cpu / wall;
        state.counters["authority_max_us"] = Seconds(kept.longestCall) * 1e6;
        state.counters["flood_s"] = wall;
        state.counters["joined"] = flood.Joined() ? 1 : 0;
        thread.Stop(kStopLimit);
        net.DestroyHost();
    }
}
BENCHMARK(BM_FloodWhileHosting)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    setenv("VEXMORA_ECHO_HOST", "127.0.0.1:9",
           0);  // nothing listens on the discard port: no waiting on the net
    if (Networking::getInstance().Init() != 0) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter report(benchmark::ConsoleReporter::OO_Tabular);  // plain text, no colour codes
    report.SetOutputStream(&std::cerr);
    report.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}
