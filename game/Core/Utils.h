// Operations many subsystems share: the server clock daily rules read as "now", the date formats and
// ranges of the daily and weekly features, the sign-in round id, countdown texts, the JSON settings
// every stored or exchanged record goes through, and an ordered random sample.
#pragma once

#include "engine/core/Random.h"
#include "engine/json/DateTime.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Utils {
  public:
    Utils() = delete;

    static inline const std::string format = "yyyy-MM-dd HH:mm:ss";
    static inline const std::string format_ymd = "yyyy-MM-dd";

    // The server clock (UTC). The configuration service's answers set it (NetworkService checks their
    // "Date"); between answers it runs on with the monotonic clock. Before the first answer it starts
    // from the device's UTC time at first use. Reading it never throws: at the end of the calendar it
    // stops there.
    [[nodiscard]] static engine::DateTime ServerDateTime();
    static void SetServerDateTime(engine::DateTime value);
    // Back to the state at process start: the next read starts from the device's UTC time (tests).
    static void ResetServerClock();

    // Eight digits "yyyyMMdd" of the round's first day: the 1st for days 1 to 14 of the server clock's
    // local date, the 15th from then to the month's end.
    [[nodiscard]] static std::string GenerateSignInRoundId();

    // The current UTC week (Monday 00:00 to the last tick of Sunday) and day (00:00 to 23:59:59), on
    // the device's clock.
    static void GetThisWeek(engine::DateTime& weekStart, engine::DateTime& weekEnd);
    static void GetThisDay(engine::DateTime& dayStart, engine::DateTime& dayEnd);
    // The same for the UTC day that `utcNow` falls on.
    static void GetWeekOf(engine::DateTime utcNow, engine::DateTime& weekStart, engine::DateTime& weekEnd);
    static void GetDayOf(engine::DateTime utcNow, engine::DateTime& dayStart, engine::DateTime& dayEnd);

    // Compares calendar dates only: date1 >= date2 with isContainsSameDay, else date1 > date2.
    [[nodiscard]] static bool IsDate1GreaterThanOrEqualToDate2(engine::DateTime date1, engine::DateTime date2,
                                                               bool isContainsSameDay);

    // Countdown text from start to end ("1Days 2h 3m 4s"; with isNeedHandleTime "2Days 5h" or
    // "2h 3m 4s"); "0" once past, "format error" for texts that do not match the format. A bare date
    // starts at 00:00:00 and ends at 23:59:59.
    [[nodiscard]] static std::string GetTimeDifference2(std::string_view startTime, std::string_view endTime,
                                                        std::string_view format, bool isNeedHandleTime);
    // Whole seconds from start to end; -1 when either is empty, 0 when either cannot be read.
    [[nodiscard]] static int GetTimeDifference3(std::string_view startTime, std::string_view endTime);

    // The record's JSON text on one line; empty (with an error line) when it cannot be written.
    template <class T>
    [[nodiscard]] static std::string ToJson(const T& obj) {
        try {
            return engine::json::ToJson(obj);
        } catch (...) {
            engine::Debug::LogError("[Utils] ToJson error: " +
                                    engine::DescribeException(std::current_exception()));
            return {};
        }
    }

    // The record read from JSON text; none for the text "null" and for no text (logged). Malformed
    // text and values of the wrong type throw engine::json::JsonException. `source` names the text in
    // the error lines of the entries that lenient lists leave out ("Json/GameLevel/0 (cached copy)").
    template <class T>
    [[nodiscard]] static std::optional<T> ParseAs1(std::optional<std::string_view> json,
                                                   std::string source = {}) {
        if (!json) {
            LogNullParseText();
            return std::nullopt;
        }
        return engine::json::Parse<T>(*json, std::move(source));
    }

    class ListHelper {
      public:
        // `count` distinct items of the source, each subset equally likely, in the source's order; drawn
        // from the engine's seedable random source.
        template <class T>
        [[nodiscard]] static std::vector<T> RandomTakeKeepOrder(const std::vector<T>& source, int count) {
            std::vector<T> result;
            const int n = static_cast<int>(source.size());
            if (n == 0) return result;
            count = std::min(count, n);
            std::vector<int> indices(n);
            std::iota(indices.begin(), indices.end(), 0);
            for (int i = 0; i < n; ++i) std::swap(indices[i], indices[engine::Random::Range(i, n)]);
            if (count <= 0) return result;
            indices.resize(count);
            std::sort(indices.begin(), indices.end());
            result.reserve(count);
            for (int i : indices) result.push_back(source[i]);
            return result;
        }
    };

  private:
    static void LogNullParseText();
};

}  // namespace game
