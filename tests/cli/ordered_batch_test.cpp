// SPDX-License-Identifier: GPL-3.0-or-later
// The batch runner: jobs on several threads, results in input order, and pictures drawn in
// parallel byte for byte those of a serial run.

#include "cli/ordered_batch.h"
#include "chart/draw_chart.h"
#include "chart/svg_canvas.h"
#include "chart_file/chart_file.h"
#include "pictures/two_colour_image.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>

namespace tavorin {
namespace {

struct BatchCase {
  const char* name;
  std::size_t count;
  int threads;
};

class OrderedBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(OrderedBatch, EveryJobOnceReportedInInputOrderOnTheCallingThread) {
  const auto [name, count, threads] = GetParam();
  std::vector<std::atomic<int>> runs(count);
  std::atomic<int> running = 0, mostRunning = 0;
  std::vector<std::size_t> order;
  const auto caller = std::this_thread::get_id();
  RunInOrder(
      count, threads,
      [&](std::size_t i) {
        const int now = ++running;
        for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
        }
        // Later jobs often finish first.
        std::this_thread::sleep_for(std::chrono::microseconds((count - i) % 7 * 200));
        ++runs[i];
        --running;
        return i * 3;
      },
      [&](std::size_t i, std::size_t result) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(result, i * 3);
        order.push_back(i);
      });
  ASSERT_EQ(order.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(order[i], i);
    EXPECT_EQ(runs[i], 1) << "job " << i;
  }
  EXPECT_LE(mostRunning, std::max(threads, 1));
  if (count >= 8 && threads > 1) {
    EXPECT_GT(mostRunning, 1) << "the jobs ran side by side";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderedBatch,
                         ::testing::Values(BatchCase{"None", 0, 4}, BatchCase{"One", 1, 4},
                                           BatchCase{"Serial", 30, 1}, BatchCase{"TwoThreads", 100, 2},
                                           BatchCase{"MoreThreadsThanJobs", 5, 16},
                                           BatchCase{"ZeroThreadsMeansOne", 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrderedBatch, AFailedJobIsThrownAfterThoseBeforeItAreReported) {
  std::vector<std::size_t> reported;
  std::atomic<std::size_t> started = 0;
  EXPECT_THROW(RunInOrder(
                   std::size_t{1000}, 3,
                   [&](std::size_t i) {
                     ++started;
                     if (i == 10) throw std::runtime_error("job 10");
                     return i;
                   },
                   [&](std::size_t i, std::size_t) { reported.push_back(i); }),
               std::runtime_error);
  ASSERT_EQ(reported.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(reported[i], i);
  EXPECT_LT(started, 1000u) << "jobs after a failure are dropped";
}

// Jobs still running when a failed one is thrown, and longer than the wait for the pool's
// tasks that never began: the run returns only once they are done, since they use its work.
TEST(OrderedBatch, AFailedRunReturnsOnceTheJobsBegunAreDone) {
  // Shared, so that a run returning early leaves its jobs nothing freed.
  const auto running = std::make_shared<std::atomic<int>>(0);
  EXPECT_THROW(RunInOrder(
                   std::size_t{3}, 3,
                   [running](std::size_t i) {
                     ++*running;
                     const auto done = qScopeGuard([&] { --*running; });
                     if (i == 0) {
                       // Thrown once the other two have begun.
                       for (int wait = 0; *running < 3 && wait < 2000; ++wait)
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                       throw std::runtime_error("job 0");
                     }
                     std::this_thread::sleep_for(std::chrono::milliseconds(kPoolEndMilliseconds + 500));
                     return i;
                   },
                   [](std::size_t, std::size_t) {}),
               std::runtime_error);
  EXPECT_EQ(*running, 0) << "jobs still running after the run";
}

TEST(OrderedBatch, WorkersStayAFewJobsAheadOfTheReport) {
  // A slow report holds the results back: no more than four a thread are kept waiting.
  std::atomic<std::size_t> done = 0;
  std::size_t mostAhead = 0;
  RunInOrder(
      std::size_t{200}, 2, [&](std::size_t i) { return ++done, i; },
      [&](std::size_t i, std::size_t) {
        mostAhead = std::max(mostAhead, done - i);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      });
  EXPECT_LE(mostAhead, 8u + 2u);
}

TEST(OrderedBatch, ThreadsForTheMachineAndTheJobs) {
  EXPECT_EQ(BatchThreads(0), 1);
  EXPECT_EQ(BatchThreads(1), 1);
  EXPECT_EQ(BatchThreads(100000), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
unsigned short X87Control() {
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}
void SetX87Control(unsigned short control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

// Windows starts a thread with the x87 unit at 53 bits, whatever the caller's: here the
// caller's own is set to 53 bits, which Linux's threads would take from it.
TEST(OrderedBatch, WorkersRoundInTheWholeX87Precision) {
  const unsigned short before = X87Control();
  const auto restore = qScopeGuard([&] { SetX87Control(before); });
  SetX87Control(static_cast<unsigned short>((before & ~0x300) | 0x200));
  std::vector<int> precision;
  RunInOrder(
      std::size_t{8}, 2, [](std::size_t) { return (X87Control() >> 8) & 3; },
      [&](std::size_t, int bits) { precision.push_back(bits); });
  EXPECT_EQ(precision, std::vector<int>(8, 3)) << "3: 64 bits, 2: 53 bits";
}
#endif

// Every reference chart at two scales, as PNG, BMP and SVG bytes.
std::vector<QByteArray> Pictures(const std::vector<ChartState>& charts, int threads) {
  std::vector<QByteArray> pictures;
  const std::size_t jobs = charts.size() * 3;
  RunInOrder(
      jobs, threads,
      [&](std::size_t i) {
        const ChartState& state = charts[i / 3];
        const QSize size(ChartImageWidth, DefaultChartImageHeight);
        QImage picture;
        switch (i % 3) {
          case 0:
            DrawChart(state, size, picture, 1 + int(i / 3 % 3));
            return EncodeTwoColourPng(picture).value_or(QByteArray());
          case 1:
            DrawChart(state, size, picture, 2);
            return EncodeTwoColourBmp(picture).value_or(QByteArray());
          default: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
            SvgCanvas canvas(buffer, size, 25.4 / 96, state.caption);
            DrawChartOn(canvas, state);
            canvas.Finish();
            return bytes;
          }
        }
      },
      [&](std::size_t, QByteArray& bytes) { pictures.push_back(std::move(bytes)); });
  return pictures;
}

TEST(OrderedBatch, ChartsDrawnInParallelAreByteForByteThoseOfASerialRun) {
  std::vector<ChartState> charts;
  const QDir golden(TestDataPath(QStringLiteral("golden")));
  for (const QString& name : golden.entryList({QStringLiteral("*.tvr")})) {
    ChartState state;
    ASSERT_TRUE(LoadChartFile(golden.filePath(name), state));
    // Captions of their own, so that each thread renders texts it has not seen.
    state.caption += QString::number(charts.size());
    charts.push_back(state);
  }
  ASSERT_GE(charts.size(), 10u);
  // Serial first: fontconfig and HarfBuzz set themselves up on first use in a way that
  // ThreadSanitizer reports as a race, so the export too is to draw once before its threads
  // start.
  const std::vector<QByteArray> serial = Pictures(charts, 1);
  const std::vector<QByteArray> parallel = Pictures(charts, 4);
  ASSERT_EQ(parallel.size(), serial.size());
  for (std::size_t i = 0; i < serial.size(); ++i) {
    EXPECT_FALSE(serial[i].isEmpty()) << i;
    EXPECT_EQ(parallel[i], serial[i]) << "picture " << i;
  }
}

}  // namespace
}  // namespace tavorin
