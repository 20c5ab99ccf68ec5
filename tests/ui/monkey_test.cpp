// The monkey: the real window driven offscreen by random actions drawn from a seed (every
// button, page, field and key, map clicks and drags, Stop!, undo, languages, files good
// and bad), many of them let in while another runs and pumps events. After each one the
// window must still hold together. On a failure it prints the seed and the shortest list
// of actions found that still fails.
//
//   monkey_tests [--seed S] [--actions N] [--seconds T] [--list] [--only N,N,...]
//
// With --seconds it runs seed after seed (S, S+1, ...) for that long; scripts/soak.sh
// runs it so. --list only lists the seed's actions; --only runs those of the numbers
// given, as a failure's shortest list names them. KORVALEN_MONKEY_TRACE in the
// environment has each action told as it runs.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/history/undo_history.h"
#include "core/random_source.h"
#include "tests/support/window_parts.h"
#include "tests/ui/monkey_files.h"
#include "tests/ui/window_test.h"
#include "ui/chart/basin_chart.h"
#include "ui/maps/map_view.h"
#include "ui/pages/undo_controls.h"
#include "ui/window/translations.h"
#include "ui/window/unsaved_changes.h"

using namespace korvalen;

namespace {

// What the monkey does, with the numbers it drew for it. The same list does the same
// in a new window, as far as the timing of events lets it.
enum class Kind {
  Button,    // a: which
  Spin,      // a: which, b: how (lowest, highest, within), c: the value within
  Check,     // a: which
  Combo,     // a: which, b: item
  Page,      // a: which page control, b: page
  MapPress,  // a: map, b, c: where (thousandths of its size)
  MapDrag,   // a: map, b, c: where
  Wheel,     // a: map, b: turn, c: with Ctrl
  Key,       // a: which
  Stop,      // a: press, release or click
  Level,     // a: position
  Language,  // a: which
  Recent,    // a: which of the recent files
  Count
};

struct Action {
  int number = 0;  // in the seed's list, from 1
  Kind kind = Kind::Button;
  int a = 0, b = 0, c = 0;
  int file = 0;    // the answer of a file dialog it may open
  int answer = 0;  // and of the question whether to save
  // Let in once the action has run this many milliseconds, while it pumps events.
  std::vector<Action> during;
  int delay = 0;
};

std::string describe(const Action& action) {
  static const char* const names[] = {
      "przycisk", "pole",    "pole wyboru", "lista",  "strona", "klik",        "przeciągnięcie",
      "kółko",    "klawisz", "Stop!",       "poziom", "język",  "ostatni plik"};
  std::string text = std::string(names[static_cast<int>(action.kind)]) + "(" +
                     std::to_string(action.a) + "," + std::to_string(action.b) + "," +
                     std::to_string(action.c) + " plik " + std::to_string(action.file) +
                     " odpowiedź " + std::to_string(action.answer) + ")";
  for (const Action& nested : action.during)
    text += " [w trakcie po " + std::to_string(action.delay) + " ms: " + describe(nested) + "]";
  return text;
}

Action draw(std::mt19937& random, int depth) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Buttons, fields and map clicks most often: they are what a user does most.
  static const Kind weighted[] = {Kind::Button,  Kind::Button, Kind::Button,   Kind::Button,
                                  Kind::Spin,    Kind::Spin,   Kind::Check,    Kind::Combo,
                                  Kind::Page,    Kind::Page,   Kind::MapPress, Kind::MapPress,
                                  Kind::MapDrag, Kind::Wheel,  Kind::Key,      Kind::Key,
                                  Kind::Stop,    Kind::Level,  Kind::Language, Kind::Recent};
  Action action;
  action.kind = weighted[pick(std::size(weighted))];
  action.a = pick(1000);
  action.b = pick(1000);
  action.c = pick(1000);
  action.file = pick(1000);
  action.answer = pick(3);
  if (depth < 2 && pick(4) == 0) {
    action.during.push_back(draw(random, depth + 1));
    action.delay = pick(30);
  }
  return action;
}

std::vector<Action> drawActions(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::vector<Action> actions;
  for (int i = 0; i < count; ++i) {
    actions.push_back(draw(random, 0));
    actions.back().number = i + 1;
  }
  return actions;
}

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A window and what the monkey needs of it, made afresh for each list of actions.
class Monkey {
 public:
  Monkey() : files_(folder_.path()) {
    testing::FreshSettings();
    random_.seed(1);
    window_ = std::make_unique<TForm1>(random_, dialogs_);
    window_->setTranslations(translations_);
    window_->resize(640, 420);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) throw std::runtime_error("no window");
    // The window's own controls, by name, so that a number means the same one each time.
    for (QPushButton* b : window_->findChildren<QPushButton*>())
      if (b != window_->simulatorPage().btStop && !b->objectName().isEmpty()) buttons_.push_back(b);
    for (QAbstractSpinBox* s : window_->findChildren<QAbstractSpinBox*>())
      spins_.push_back(s);
    for (QCheckBox* c : window_->findChildren<QCheckBox*>())
      checks_.push_back(c);
    for (QComboBox* c : window_->findChildren<QComboBox*>())
      combos_.push_back(c);
    for (QTabWidget* t : window_->findChildren<QTabWidget*>())
      pages_.push_back(t);
    for (MapView* m : window_->findChildren<MapView*>())
      maps_.push_back(m);
    for (auto* list : {&buttons_})
      sortByName(*list);
    sortByName(spins_);
    sortByName(checks_);
    sortByName(combos_);
    sortByName(pages_);
    sortByName(maps_);
    // A rain that runs long (steep ground, rivers that split at every step) is ended as a
    // user would end it: Stop! held for a moment, which ends every river and slide.
    watchdog_.setInterval(300);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
      if (holding_) {
        QTest::mouseRelease(window_->simulatorPage().btStop, Qt::LeftButton);
        holding_ = false;
      } else if (running_.isValid() && running_.elapsed() > 3000) {
        QTest::mousePress(window_->simulatorPage().btStop, Qt::LeftButton);
        holding_ = true;
      }
    });
    watchdog_.start();
  }

  ~Monkey() {
    watchdog_.stop();
    // The window asks nothing more as it goes.
    dialogs_.saveAnswers.clear();
    window_.reset();
  }

  void run(const Action& action) {
    running_.start();
    act(action, 0);
    QCoreApplication::processEvents();
    running_.invalidate();
    if (holding_) {
      QTest::mouseRelease(window_->simulatorPage().btStop, Qt::LeftButton);
      holding_ = false;
    }
    check();
  }

 private:
  template <class T>
  static void sortByName(std::vector<T*>& list) {
    std::sort(list.begin(), list.end(),
              [](const T* a, const T* b) { return a->objectName() < b->objectName(); });
  }

  template <class T>
  static T* choose(const std::vector<T*>& list, int n) {
    return list.empty() ? nullptr : list[static_cast<std::size_t>(n) % list.size()];
  }

  void answerWith(const Action& action) {
    dialogs_.answers = {files_.answer(action.file)};
    dialogs_.saveAnswers = {static_cast<SaveAnswer>(action.answer)};
  }

  void act(const Action& action, int depth) {
    for (const Action& nested : action.during)
      QTimer::singleShot(action.delay, window_.get(), [this, nested, depth] {
        // Once the window is gone (the list ended), nothing more is let in.
        if (window_) act(nested, depth + 1);
      });
    answerWith(action);
    TForm1& f = *window_;
    if (trace_)
      std::fprintf(stderr, "%*s%s -> %s\n", depth * 2, "", describe(action).c_str(),
                   target(action).c_str());
    switch (action.kind) {
      case Kind::Button:
        if (QPushButton* b = choose(buttons_, action.a); b && b->isEnabled()) b->click();
        break;
      case Kind::Spin:
        setSpin(choose(spins_, action.a), action.b % 3, action.c);
        break;
      case Kind::Check:
        if (QCheckBox* c = choose(checks_, action.a)) c->click();
        break;
      case Kind::Combo:
        // As a user chooses: the item, then the word that it was chosen.
        if (QComboBox* c = choose(combos_, action.a); c && c->count() > 0) {
          c->setCurrentIndex(action.b % c->count());
          emit c->activated(c->currentIndex());
        }
        break;
      case Kind::Page:
        if (QTabWidget* t = choose(pages_, action.a); t && t->count() > 0)
          t->setCurrentIndex(action.b % t->count());
        break;
      case Kind::MapPress:
      case Kind::MapDrag:
        mouse(choose(maps_, action.a), action);
        break;
      case Kind::Wheel:
        wheel(choose(maps_, action.a), action);
        break;
      case Kind::Key:
        key(action.a);
        break;
      case Kind::Stop:
        if (action.a % 3 != 1) QTest::mousePress(f.simulatorPage().btStop, Qt::LeftButton);
        if (action.a % 3 != 0) QTest::mouseRelease(f.simulatorPage().btStop, Qt::LeftButton);
        break;
      case Kind::Level:
        f.generatorPage().edLevel->setValue(action.a % 101);
        break;
      case Kind::Language:
        translations_.use(action.a % 2 == 0 ? Translations::Language::Polish
                                            : Translations::Language::English);
        break;
      case Kind::Recent:
        if (auto* menu = f.findChild<QMenu*>(QStringLiteral("RecentFilesMenu"));
            menu && !menu->actions().isEmpty())
          menu->actions()[action.a % menu->actions().size()]->trigger();
        break;
      case Kind::Count:
        break;
    }
    (void)depth;
  }

  // Fields at their lowest, their highest and within; the terrain's size kept small,
  // where every action stays quick, unless at its lowest.
  void setSpin(QAbstractSpinBox* box, int how, int within) {
    if (box == nullptr) return;
    const bool size =
        box == window_->generatorPage().edWidth || box == window_->generatorPage().edHeight;
    if (auto* s = qobject_cast<QSpinBox*>(box)) {
      const int low = s->minimum();
      const int high = size ? low + 30 : s->maximum();
      const int value =
          how == 0   ? low
          : how == 1 ? high
                     : low + static_cast<int>((static_cast<long long>(high) - low) * within / 999);
      s->setValue(value);
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) {
      d->setValue(how == 0   ? d->minimum()
                  : how == 1 ? d->maximum()
                             : d->minimum() + (d->maximum() - d->minimum()) * within / 999.0);
    }
  }

  void mouse(MapView* map, const Action& action) {
    if (map == nullptr) return;
    const QPoint at(map->width() * action.b / 1000, map->height() * action.c / 1000);
    const Qt::MouseButton button = action.answer == 0 ? Qt::LeftButton : Qt::RightButton;
    QTest::mousePress(map, button, {}, at);
    if (action.kind == Kind::MapDrag) {
      for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, at + QPoint(step * 7, step * 5),
                         map->mapToGlobal(at + QPoint(step * 7, step * 5)), Qt::NoButton, button,
                         Qt::NoModifier);
        QApplication::sendEvent(map, &move);
      }
    }
    QTest::mouseRelease(map, button, {}, at);
  }

  void wheel(MapView* map, const Action& action) {
    if (map == nullptr) return;
    const QPoint at(map->width() / 2, map->height() / 2);
    const int turn = (action.b % 5 - 2) * 60;
    QWheelEvent event(at, map->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                      action.c % 2 == 0 ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(map, &event);
  }

  void key(int which) {
    static const QKeyCombination keys[] = {
        Qt::CTRL | Qt::Key_Z,    Qt::CTRL | Qt::Key_Y,           Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
        Qt::CTRL | Qt::Key_S,    Qt::CTRL | Qt::Key_O,           Qt::CTRL | Qt::SHIFT | Qt::Key_S,
        Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Minus,       Qt::CTRL | Qt::Key_0,
        Qt::CTRL | Qt::Key_1,    QKeyCombination(Qt::Key_Space), QKeyCombination(Qt::Key_Tab)};
    const QKeyCombination k = keys[static_cast<std::size_t>(which) % std::size(keys)];
    QTest::keyClick(window_.get(), k.key(), k.keyboardModifiers());
  }

  // The name of the control an action works on, for a trace.
  std::string target(const Action& action) const {
    const auto name = [](const QObject* o) {
      return o == nullptr ? std::string("-") : o->objectName().toStdString();
    };
    switch (action.kind) {
      case Kind::Button:
        return name(choose(buttons_, action.a));
      case Kind::Spin:
        return name(choose(spins_, action.a));
      case Kind::Check:
        return name(choose(checks_, action.a));
      case Kind::Combo:
        return name(choose(combos_, action.a));
      case Kind::Page:
        return name(choose(pages_, action.a));
      case Kind::MapPress:
      case Kind::MapDrag:
      case Kind::Wheel:
        return name(choose(maps_, action.a));
      default:
        return {};
    }
  }

 public:
  bool trace_ = std::getenv("KORVALEN_MONKEY_TRACE") != nullptr;

 private:
  // What must hold whatever was done.
  void check() {
    TForm1& f = *window_;
    const TerrainState& t = f.terrain();
    const Simulation& sim = f.simulation();
    const auto fail = [](const std::string& what) { throw Broken(what); };
    if (t.TerrainWidth < 1 || t.TerrainHeight < 1) fail("teren bez komórek");
    if (!StorageHoldsTerrain(t, true)) fail("siatka mniejsza niż teren");
    for (const MapPicture* map : {&sim.imHeight, &sim.imWater})
      if (map->width() != t.TerrainWidth || map->height() != t.TerrainHeight)
        fail("mapa innego rozmiaru niż teren");
    // The chart's points: one a rain, basins growing by at most one, the last the count.
    const QList<QPointF>& points = f.mapPages().Chart1->points();
    for (qsizetype i = 0; i < points.size(); ++i) {
      if (points[i].x() != static_cast<double>(i)) fail("punkt wykresu nie na swoim miejscu");
      if (i > 0 && (points[i].y() < points[i - 1].y() || points[i].y() > points[i - 1].y() + 1))
        fail("liczba zlewisk na wykresie skacze");
    }
    if (!points.isEmpty() && points.back().y() != t.BasinCount)
      fail("ostatni punkt wykresu nie jest liczbą zlewisk (" + std::to_string(points.back().y()) +
           " wobec " + std::to_string(t.BasinCount) + ")");
    if (f.undoControls().history().bytes() > UndoHistory::kDefaultBudget)
      fail("historia zmian ponad swój budżet");
    if (f.statusBar().edProg->value() != 0) fail("pasek postępu nie wrócił do zera");
    if (f.windowTitle().endsWith(QLatin1Char('*')) != f.unsavedChanges().modified())
      fail("tytuł nie mówi prawdy o zmianach");
    for (const QString& error : dialogs_.errors)
      if (error.isEmpty() || error.contains(QChar(0))) fail("pusty albo ucięty komunikat błędu");
    dialogs_.errors.clear();
  }

  QTemporaryDir folder_;
  testing::MonkeyFiles files_;
  MersenneRandom random_;
  testing::RecordingDialogs dialogs_;
  Translations translations_;
  std::unique_ptr<TForm1> window_;
  std::vector<QPushButton*> buttons_;
  std::vector<QAbstractSpinBox*> spins_;
  std::vector<QCheckBox*> checks_;
  std::vector<QComboBox*> combos_;
  std::vector<QTabWidget*> pages_;
  std::vector<MapView*> maps_;
  QTimer watchdog_;
  QElapsedTimer running_;
  bool holding_ = false;  // Stop! held by the watchdog
};

// Runs the actions in a new window; the failure, or nothing.
std::optional<std::string> runAll(const std::vector<Action>& actions) {
  Monkey monkey;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    try {
      monkey.run(actions[i]);
    } catch (const std::exception& e) {
      return "po akcji " + std::to_string(i + 1) + ": " + e.what();
    }
  }
  return std::nullopt;
}

// The shortest list found that still fails: chunks taken out, halving, while it fails.
std::vector<Action> shrink(std::vector<Action> actions, QElapsedTimer& clock) {
  for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t start = 0; start < actions.size() && clock.elapsed() < 600'000;) {
      std::vector<Action> fewer = actions;
      fewer.erase(fewer.begin() + static_cast<long>(start),
                  fewer.begin() + static_cast<long>(std::min(actions.size(), start + chunk)));
      if (!fewer.empty() && runAll(fewer)) {
        actions = std::move(fewer);
      } else {
        start += chunk;
      }
    }
    if (chunk == 1) break;
  }
  return actions;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::uint32_t seed = 1;
  int count = 1500;
  long long seconds = 0;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--seed") seed = args[i + 1].toUInt();
    if (args[i] == "--actions") count = args[i + 1].toInt();
    if (args[i] == "--seconds") seconds = args[i + 1].toLongLong();
  }
  // Only the actions of these numbers, as a failure's shortest list names them.
  std::vector<int> only;
  if (const qsizetype at = args.indexOf("--only"); at >= 0 && at + 1 < args.size())
    for (const QString& number : args[at + 1].split(','))
      only.push_back(number.toInt());
  // The seed's actions, listed rather than run.
  if (args.contains("--list")) {
    const std::vector<Action> actions = drawActions(seed, count);
    for (std::size_t i = 0; i < actions.size(); ++i)
      std::fprintf(stderr, "  %d. %s\n", actions[i].number, describe(actions[i]).c_str());
    return 0;
  }
  QElapsedTimer clock;
  clock.start();
  for (std::uint32_t s = seed;; ++s) {
    std::vector<Action> actions = drawActions(s, count);
    if (!only.empty())
      std::erase_if(actions, [&](const Action& a) {
        return std::find(only.begin(), only.end(), a.number) == only.end();
      });
    std::fprintf(stderr, "ziarno %u: %d akcji\n", s, count);
    if (const std::optional<std::string> failure = runAll(actions)) {
      std::fprintf(stderr, "BŁĄD przy ziarnie %u: %s\n", s, failure->c_str());
      QElapsedTimer shrinking;
      shrinking.start();
      const std::vector<Action> shortest = shrink(actions, shrinking);
      const std::optional<std::string> again = runAll(shortest);
      std::fprintf(stderr, "Najkrótsza lista akcji, która wciąż zawodzi (%zu): %s\n",
                   shortest.size(), again ? again->c_str() : "(już nie zawodzi)");
      QStringList numbers;
      for (const Action& action : shortest) {
        std::fprintf(stderr, "  %d. %s\n", action.number, describe(action).c_str());
        numbers << QString::number(action.number);
      }
      std::fprintf(stderr, "Powtórzenie: monkey_tests --seed %u --actions %d --only %s\n", s, count,
                   qPrintable(numbers.join(',')));
      return 1;
    }
    if (seconds <= 0 || clock.elapsed() >= seconds * 1000) break;
  }
  std::fprintf(stderr, "w porządku\n");
  return 0;
}
