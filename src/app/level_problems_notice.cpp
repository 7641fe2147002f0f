/*
 * Lays a list of level problems out as wrapped text and shows it in a box at the top of the
 * screen. Showing builds the canvas if its handle gives none, lays the text out, sizes the box to
 * the number of lines and only then turns the root on. Hiding only turns the root off, so the next
 * showing can reuse the same objects. The handles are looked up at each use and may give null, in
 * which case that part of the work is skipped.
 */
#include "app/level_problems_notice.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "content/looks/ui_builder.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

// Above the scene-switch fade, so that the problems stay readable through it.
constexpr int kProblemsCanvasOrder = 2000;
constexpr float kProblemsTextSize = 30.0f;
// `Fit` multiplies this by the number of lines instead of measuring the text, so it must change
// together with `kProblemsTextSize`.
constexpr float kProblemsLineHeight = 38.0f;
const glm::vec4 kProblemsBoxColor{0.35f, 0.06f, 0.05f, 0.92f};
const glm::vec4 kProblemsTitleInk{1.0f, 0.85f, 0.3f, 1.0f};
// Reference pixels: the box's top below the screen's, and the room of its title and margins.
constexpr float kProblemsBoxTop = 140.0f;
// Of these 110, 90 lie above the text (`kProblemsTextTop`), which leaves 20 below it.
constexpr float kProblemsBoxFrame = 110.0f;
constexpr float kProblemsTextTop = 90.0f;

// `line` broken into pieces of at most `width` characters, at a space where there is one.
std::vector<std::string> WrapLine(const std::string& line, std::size_t width) {
  std::vector<std::string> pieces;
  std::string rest = line;
  while (rest.size() > width) {
    // The search may land on index `width` itself: with a width of 5, "hello world" is cut at 5
    // into "hello" and "world", the space between them dropped.
    std::size_t cut = rest.rfind(' ', width);
    // A space at index 0 would give an empty piece, so it counts as no space.
    if (cut == std::string::npos || cut == 0) cut = width;
    pieces.push_back(rest.substr(0, cut));
    rest = rest.substr(cut);
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  }
  pieces.push_back(rest);
  return pieces;
}

}  // namespace

std::string LevelProblemsNotice::Layout(const std::string& problems) {
  std::vector<std::string> lines;
  std::istringstream in(problems);
  std::string problem;
  std::size_t count = 0;
  std::size_t shownCount = 0;
  while (std::getline(in, problem)) {
    if (problem.empty()) continue;
    ++count;
    std::vector<std::string> pieces = WrapLine(problem, kLineWidth);
    // A problem is shown whole or not at all; one line stays for the count of the rest.
    if (lines.size() + pieces.size() > kMaxLines - 1) continue;
    ++shownCount;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      lines.push_back((i > 0 ? "  " : "") + pieces[i]);
  }
  // With 14 one-line problems, 13 are shown and the last line counts 1 more. A long problem that
  // was passed over does not keep shorter later ones out, so the rest need not be the tail of the
  // list.
  if (shownCount < count) {
    lines.push_back(fmt::format("... and {} more (all are in the log)", count - shownCount));
  }
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void LevelProblemsNotice::Show(const std::string& problems) {
  if (root_.get() == nullptr) Build();
  const std::string laidOut = Layout(problems);
  if (UiText* label = text_.get()) label->text = laidOut;
  // There is one line more than there are newlines, so an empty layout still gets the height of
  // one line.
  Fit(static_cast<std::size_t>(std::count(laidOut.begin(), laidOut.end(), '\n')) + 1);
  if (GameObject* root = root_.get()) root->SetActive(true);
}

void LevelProblemsNotice::Hide() {
  if (GameObject* root = root_.get()) root->SetActive(false);
}

bool LevelProblemsNotice::IsShown() const {
  const GameObject* root = root_.get();
  return root != nullptr && root->activeSelf();
}

std::string LevelProblemsNotice::text() const {
  const UiText* label = text_.get();
  return IsShown() && label != nullptr ? label->text : std::string();
}

void LevelProblemsNotice::Build() {
  Canvas& canvas = ui::ScreenCanvas(engine_, kLevelProblemsName, kProblemsCanvasOrder);
  engine_.KeepAlive(canvas.gameObject());
  UiRect& box = ui::Rect(canvas.gameObject(), "Level Problems Box", {0.5f, 1.0f}, {0.0f, 0.0f},
                         {1040.0f, kProblemsBoxFrame});
  ui::Image(box, kProblemsBoxColor).isRaycastTarget = false;
  ui::Text(ui::Rect(box.gameObject(), "Level Problems Title", {0.5f, 1.0f}, {0.0f, -45.0f},
                    {980.0f, 60.0f}),
           "The level file did not load: the last good level plays on", 34.0f, kProblemsTitleInk);
  UiText& text = ui::Text(
      ui::Rect(box.gameObject(), "Level Problems Text", {0.5f, 1.0f}, {0.0f, 0.0f}, {980.0f, 0.0f}),
      "", kProblemsTextSize, ui::kWhiteInk);
  text.horizontalAlign = UiText::HorizontalAlign::Left;
  text.verticalAlign = UiText::VerticalAlign::Top;
  root_ = Handle<GameObject>(canvas.gameObject());
  box_ = Handle<UiRect>(box);
  text_ = Handle<UiText>(text);
}

void LevelProblemsNotice::Fit(std::size_t lines) {
  UiRect* box = box_.get();
  UiText* label = text_.get();
  if (box == nullptr || label == nullptr) return;
  const float textHeight = kProblemsLineHeight * static_cast<float>(lines);
  const float boxHeight = textHeight + kProblemsBoxFrame;
  box->setSizeDelta({1040.0f, boxHeight});
  // The position is that of the centre, measured down from the top edge: 3 lines give a height of
  // 114 + 110 = 224 and a y of -140 - 112 = -252.
  box->setAnchoredPosition({0.0f, -kProblemsBoxTop - boxHeight / 2.0f});
  UiRect* textRect = label->gameObject().GetComponent<UiRect>();
  textRect->setSizeDelta({980.0f, textHeight});
  textRect->setAnchoredPosition({0.0f, -kProblemsTextTop - textHeight / 2.0f});
}

}  // namespace sushi
