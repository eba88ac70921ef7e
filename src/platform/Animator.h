#pragma once
// Animators: the state machine that picks which clip a model plays, driven by bool and integer parameters. There
// is no skeletal animation; the renderer reads the parameters, the current state and its normalised time to pose
// the primitive models (walking bob, carrying pose, idle spin).
//
// Content: the shared description is a data asset of type "AnimatorController" (content/data/<Name>.json):
//   {"clips": [{"name": "Money", "length": 1.0, "loop": true}],
//    "parameters": {"Move": false, "BrowseIndex": 0},            // JSON bool → bool, JSON integer → integer
//    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Browse", "clip": "Browse", "speed": 1,
//               "hooks": ["CustomerBehaviour"]}],
//    "defaultState": "Idle",                                      // optional; else the first state
//    "transitions": [{"from": "Idle", "to": "Walk", "bool": "Move", "value": true},
//                    {"from": "*", "to": "Browse2", "when": [{"bool": "Browse"}, {"int": "BrowseIndex", "equals": 2}]},
//                    {"from": "Hit", "to": "Idle", "exitTime": 1.0}]}
// and an object carries {"type": "Animator", "controller": "asset:CustomerAnimator"}.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"

namespace platform {

class Animator;

/// A named animation of known length.
struct AnimationClip {
  std::string name;
  float length = 0.f;  ///< seconds
  bool loop = true;    ///< the renderer wraps the normalised time of a looping clip
};

/// A parameter of a controller and its value before anything sets it.
struct AnimatorParameter {
  enum class Type { Bool, Int };
  std::string name;
  Type type = Type::Bool;
  int defaultValue = 0;  ///< 0 or 1 for a bool
};

/// A test of one parameter; a transition fires when all of its conditions hold.
struct AnimatorCondition {
  enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
  std::string parameter;
  Mode mode = Mode::If;  ///< If / IfNot for bools, the others for integers
  int threshold = 0;
  int parameterIndex = -1;  ///< into the controller's parameters; set by Validate (-1: look up by name)
};

/// A change of state: from a state ("*": from any other state) to a state.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  /// When ≥ 0, the transition also waits until the state's normalised time reaches this value.
  float exitTime = -1.f;
  /// Into the controller's states, set by Validate; -1 until then (looked up by name).
  static constexpr int kFromAnyState = -2;
  int fromIndex = -1, toIndex = -1;
};

/// A state: the clip it plays, its play speed and the hooks told when it is entered.
struct AnimatorState {
  std::string name;
  std::string clip;  ///< a clip of the controller; empty for a state without animation (length 0)
  float speed = 1.f;
  std::vector<std::string> hooks;  ///< names registered with AnimatorStateHooks
};

/// The shared, read-only description of an animator.
class AnimatorController {
 public:
  std::vector<AnimationClip> clips;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// Index into `states` of the state entered first.
  int defaultState = 0;

  /// Parses and checks the content form above. Throws ContentError (unknown clip, state, parameter or hook;
  /// a condition of the wrong type for its parameter; two states or parameters of one name; no states).
  static AnimatorController FromJson(const nlohmann::json& j);
  /// Checks the references between the lists (as FromJson does) and links them by index, so that a frame
  /// compares no names. Throws ContentError.
  void Validate();

  /// Index of the state of that name, or -1.
  int FindState(const std::string& name) const;
  /// The first clip of that name (names may repeat, as in imported content), or nullptr.
  const AnimationClip* FindClip(const std::string& name) const;
  /// Index of the parameter of that name, or -1.
  int FindParameter(const std::string& name) const;
};

/// What an animator is playing.
struct AnimatorStateInfo {
  std::string name;            ///< empty until the first state is entered
  float length = 0.f;          ///< seconds of the state's clip; 0 without a clip
  bool loop = true;
  /// 0 on entry, 1 after one clip length at the state's speed; keeps growing past 1 (the integer part counts the
  /// loops played). Stays at its entry value for a clip of length 0.
  float normalizedTime = 0.f;
};

/// A behaviour attached to a state in the controller; each animator has its own instances. Subclasses replace the
/// operations they need.
class AnimatorStateHook {
 public:
  virtual ~AnimatorStateHook() = default;
  /// Called each time the animator enters the state (after the state has changed).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

/// The registry of state hook types by their content name, like ComponentRegistry for components.
class AnimatorStateHooks {
 public:
  static AnimatorStateHooks& Global();

  template <class T>
  void Register(const std::string& name) {
    factories_[name] = [] { return std::make_unique<T>(); };
  }
  bool Has(const std::string& name) const { return factories_.contains(name); }
  /// A new hook of that type, or nullptr for an unknown name.
  std::unique_ptr<AnimatorStateHook> Create(const std::string& name) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<AnimatorStateHook>()>> factories_;
};

/// The component that runs a controller for its object. One layer (index 0).
///
/// Each late step while enabled: the state's normalised time advances by game time (time scale 0 freezes it),
/// then the first transition in content order whose conditions hold moves to its state (at most one a frame).
/// The default state is entered at the first late step or the first call that needs a state, whichever comes first.
class Animator : public ComponentOf<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& other);
  Animator& operator=(const Animator&) = delete;

  /// Replaces the controller: parameters return to their defaults and the default state is entered again later.
  void SetController(AssetRef<AnimatorController> controller);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  /// The controller, or nullptr.
  const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  /// The controller's clips in content order (empty without controller).
  std::span<const AnimationClip> animationClips() const;

  // Parameters. An unknown name or a parameter of the other type is logged once ("ANIMATOR: ...") and ignored;
  // reading it gives false / 0.
  bool GetBool(const std::string& name) const;
  /// Whether the controller has a parameter of that name (of either type); asks without logging.
  bool HasParameter(const std::string& name) const { return controller_ && controller_->FindParameter(name) >= 0; }
  void SetBool(const std::string& name, bool value);
  int GetInteger(const std::string& name) const;
  void SetInteger(const std::string& name, int value);

  /// Enters `stateName` now at `normalizedTime` (also when it is the current state, which restarts it) and calls
  /// the state-enter hooks. `layer` is -1 (the layer that has the state) or 0. Works while disabled too. An unknown
  /// state or layer is logged and changes nothing.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.f);

  /// The state being played (entering the default state first if none was entered yet and there is a controller).
  const AnimatorStateInfo& GetCurrentAnimatorStateInfo();
  /// Name of the current state; empty when nothing has been entered yet.
  const std::string& currentStateName() const { return state_.name; }
  float normalizedTime() const { return state_.normalizedTime; }

  using StateEnterListener = std::function<void(Animator&, const AnimatorStateInfo&)>;
  /// Listeners told after the state hooks each time a state is entered; returns an id for the removal. Listeners
  /// belong to this instance: a template copy starts without them.
  int AddStateEnterListener(StateEnterListener listener);
  void RemoveStateEnterListener(int id);

  void Awake() override { Bind(); }
  void LateUpdate() override;

 private:
  friend void RegisterAnimatorTypes();

  /// Takes up the controller's parameters and hooks when the controller is not the one they came from.
  void Bind() {
    if (controller_.get() != boundTo_) Rebind();
  }
  void Rebind();
  bool bound() const { return boundTo_ == controller_.get(); }
  void EnterState(int index, float normalizedTime);
  void EnterDefaultStateIfNone();
  void Advance(float deltaTime);
  void FireTransition();
  void SetValue(int index, int value);
  bool ConditionsHold(const AnimatorTransition& transition) const;
  bool Holds(const AnimatorCondition& condition) const;
  /// Index of the parameter when it exists with that type; else logs once and gives -1.
  int ParameterIndex(const std::string& name, AnimatorParameter::Type type) const;

  AssetRef<AnimatorController> controller_;
  const AnimatorController* boundTo_ = nullptr;
  std::vector<int> values_;  // parallel to controller's parameters
  int stateIndex_ = -1;
  AnimatorStateInfo state_;
  // Transitions hang on the state, the parameters and the state's time only: while the first two stay as they
  // were at the last look, none can fire before the state's time reaches `nextExitTime_`.
  bool transitionInputsChanged_ = true;
  float nextExitTime_ = 0.f;
  std::vector<std::vector<std::unique_ptr<AnimatorStateHook>>> hooks_;  // per state
  std::vector<std::pair<int, StateEnterListener>> listeners_;
  int nextListenerId_ = 1;
  mutable std::set<std::string> reported_;  // names already logged as missing
};

/// Registers Animator and the "AnimatorController" asset type with the content loader.
void RegisterAnimatorTypes();

}  // namespace platform
