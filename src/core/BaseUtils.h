#pragma once
// Static utilities shared by the game: the ball path, landing spots for dropped money, world, screen and canvas
// conversions, scrolling a list to an item, a counting-up text, rich-text colours, pausing game time, and the time
// stamps, day rule and duration texts of the daily engagement (those live in engagement/BaseUtilsTime.cpp).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class Component;
class Canvas;
class RectTransform;
class SceneObject;
class ScrollRect;
class Text;
class Transform;
class UiEvent;
}  // namespace platform

/// Stateless operations; every one runs on the game's thread and reaches the engine through Engine::Get().
class BaseUtils {
 public:
  BaseUtils() = delete;

  // --- Motion -----------------------------------------------------------------------------------------------
  static constexpr int BallPathPointCount = 20;

  /// The arc of a thrown product or money pile: BallPathPointCount points of the quadratic Bézier curve through
  /// the midpoint raised by `height` (world up), at t = 0.05, 0.10, ... 1.00. The start itself is left out; the
  /// last point is exactly `endTrans`. Made to be the waypoints of a path tween from `startTrans`
  /// (Tweens::Path or Tweens::LocalPath, in the space the ends are given in).
  static std::vector<platform::Vec3> CreateBallPath(platform::Vec3 startTrans, platform::Vec3 endTrans, float height);
  /// (1 − t)² · start + 2t(1 − t) · center + t² · end.
  static platform::Vec3 GetBezierPoint(float t, platform::Vec3 start, platform::Vec3 center, platform::Vec3 end);

  /// Number of spots GetMoneyDownPos tries before it gives up.
  static constexpr int MoneyDownPosAttempts = 64;
  /// A spot for dropped money within `scope` (world units) of `transform` along x and z, at a quarter unit above
  /// its height, over which a ray down from height 4 (5 units long) meets nothing of the layer "Ob". Spots are
  /// drawn from the engine's random generator (x offset, then z offset). When MoneyDownPosAttempts spots are all
  /// covered it gives the dropper's own position a quarter unit up.
  static platform::Vec3 GetMoneyDownPos(const platform::Transform& transform, float scope);

  // --- Screen and canvas ------------------------------------------------------------------------------------
  /// Where world point `current` appears, relative to the centre of the `uiCanvas` rectangle, in its units.
  /// Throws platform::ContentError when the scene has no main camera.
  static platform::Vec2 WoldToUiPos(platform::Vec3 current, const platform::RectTransform& uiCanvas);
  /// Where world point `worldPos` appears in the local space of `canvas`'s rectangle (seen through the canvas's
  /// camera); (0, 0) when the screen point does not meet the canvas plane. Throws platform::ContentError when the
  /// scene has no main camera or the canvas has no RectTransform.
  static platform::Vec2 WorldToCanvasPoint(const platform::Canvas& canvas, platform::Vec3 worldPos);
  /// The world position of the centre of `target`'s rectangle, whatever its pivot.
  static platform::Vec3 ConvertLocalPosToWorldPos(const platform::RectTransform& target);

  /// Seconds of the scroll of Nevigate.
  static constexpr float NevigateDuration = 0.8f;
  /// Scrolls `scrollRect` so that `item` comes to the centre of `viewport`, clamped to the ends of the list,
  /// by a tween of its normalised position (default ease, NevigateDuration) that dies with the scroll view. Along
  /// an axis where `content` is no larger than `viewport` nothing scrolls and nothing moves. Throws
  /// platform::ContentError when `content` has no RectTransform.
  static platform::TweenHandle Nevigate(const platform::RectTransform& item, platform::ScrollRect& scrollRect,
                                        const platform::RectTransform& viewport, platform::SceneObject& content);

  /// Counts `text` up from `oldMoney` to `oldMoney` + `addNum` in `change_speed` steps, 1 / `change_speed` seconds
  /// of game time apart, after a first wait of 0.1 s; every step adds addNum / change_speed (truncated), the last
  /// also the remainder. Then calls `callback` if set. With `change_speed` ≤ 0 the text is left as it is and the
  /// callback runs after the first wait. A label that is gone is no longer written; the count goes on.
  static platform::Routine Change(int oldMoney, int addNum, int change_speed, platform::Ref<platform::Text> text,
                                  std::function<void()> callback = {});

  // --- Rich text ----------------------------------------------------------------------------------------------
  /// "describe <color=color><size=size>value</size></color>".
  static std::string DeviceDescribe(const std::string& describe, const std::string& value, const std::string& color,
                                    int size);
  /// "<color=color>describe</color>".
  static std::string DeviceDescribe(const std::string& describe, const std::string& color);
  /// The text without its tags, every run of "&nbsp;" entities turned into one space.
  static std::string StripHtml(const std::string& strhtml);

  // --- Lists, buttons, animations -----------------------------------------------------------------------------
  /// A shuffled copy of `ListT`: each element in turn is inserted at a uniformly random place of the result, by
  /// a generator of its own seeded from the clock (not the game's seeded one). `ListT` is unchanged.
  template <class T>
  static std::vector<T> RandomSortList(const std::vector<T>& ListT);
  /// Removes the listeners that code has added to `event` (those of the content stay), then adds `action`.
  static void ResetBtnClickListener(platform::UiEvent& event, std::function<void()> action);
  /// Calls `then` after `seconds` of game time, timed (as the presentations are) by a scale tween of `owner`'s
  /// object to its own unit scale; nothing is called once `owner` is gone.
  static void DelayByScaleTween(platform::Component& owner, float seconds, std::function<void()> then);
  /// Seconds of the first clip of the animator's controller named exactly `name`; 0 when none is.
  static float GetAnimationLengthByName(const platform::Animator& animator, const std::string& name);

  // --- Game time --------------------------------------------------------------------------------------------
  /// Logs "暂停游戏" and sets the time scale to 0: game time, its tweens and timed waits stand still.
  static void StopGame();
  /// Logs "开始游戏" and sets the time scale to 1.
  static void StartGame();

  // --- Time stamps and durations (engagement/BaseUtilsTime.cpp) ---------------------------------------------
  /// Now as a Unix stamp from the device clock: seconds (`bflag`) or milliseconds, rounded to the nearest,
  /// ties to even, and held between 1970 and the calendar's last second on the UTC+8 clock (9999-12-31 23:59:59).
  static std::int64_t GetTimeStamp(bool bflag);
  /// The wall-clock time of a seconds stamp, given as decimal text, on the fixed UTC+8 clock. No text gives
  /// 1970-01-01 08:00:00. Throws std::invalid_argument for text that is not a whole number and std::out_of_range
  /// for one beyond 64 bits or a date beyond 9999.
  static DateTime GetDateTime(const std::optional<std::string>& strLongTime);
  /// Same year, month and day; the time of day is ignored.
  static bool IsOneDay(const DateTime& t1, const DateTime& t2);
  /// The device reports a network connection (carrier data or local network; no server need answer).
  static bool CheckInternet();
  /// A stamp on the device's local clock: milliseconds (`isMinSeconds`) or seconds after 1970-01-01 00:00 UTC
  /// seen in the device's time zone. The stamp is a float, so present-day stamps lose their last bits.
  static DateTime StampToDatetime(float TimeStamp, bool isMinSeconds);
  /// The span from seconds stamp `nowTime` to `arrivedTime` as "hh：mm：ss" or "mm：ss" (full-width colons), each
  /// field with a "0" in front when it is 9 or less (also when negative: "0-5"); whole days are dropped.
  static std::string GetTime(std::int64_t arrivedTime, std::int64_t nowTime, bool isHaveHour);
  /// `time` seconds as "mm:ss"; minutes are not capped at 59.
  static std::string GetTime(int time);
  /// `second` seconds as whole days ("1d") from one day on, else as whole hours ("23h").
  static std::string MillisecondToTime(std::int64_t second);
  /// The time left until seconds stamp `expireDate`: "5m", "1h1m" or "1d0h0m"; negative when past.
  static std::string GetTimeLeft(std::int64_t expireDate);
};

template <class T>
std::vector<T> BaseUtils::RandomSortList(const std::vector<T>& ListT) {
  std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  std::vector<T> result;
  result.reserve(ListT.size());
  for (const T& item : ListT) {
    std::uniform_int_distribution<std::size_t> place(0, result.size());
    result.insert(result.begin() + std::ptrdiff_t(place(generator)), item);
  }
  return result;
}
