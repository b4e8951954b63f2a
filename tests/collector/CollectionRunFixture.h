#pragma once

// The fixture of the collection run's tests: canned answers made for each case, a panel that
// records what the run shows, and an event pump that runs scripted actions.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "collector/run/CollectionRun.h"
#include "collector/run/ValuePanel.h"
#include "platform/HeadlessEventPump.h"
#include "support/CannedPages.h"
#include "support/TestText.h"

namespace test {

// A listing answer as the service sends it: escaped markup, one comment item per user, whose
// nickname tells the page ("p2u1" is the first user of page 2).
inline std::string ListingAnswer(int totalPages, int page, int users) {
  std::string html;
  for (int user = 1; user <= users; ++user) {
    std::string name = "p";
    name += std::to_string(page);
    name += "u";
    name += std::to_string(user);
    html.append(R"(<dl class=\"comment_list\"><dd><a href=\"\/)")
        .append(name)
        .append(R"(\" usercard=\"id=1)")
        .append(std::to_string(page * 100 + user))
        .append(R"(\">)")
        .append(name)
        .append(
            R"(<\/a>\uff1ahi<span class=\"S_txt2\">(12\u67089\u65e5 10:30)<\/span><\/dd><\/dl>)");
  }
  return R"({"code":"100000","data":{"html":")" + html + R"(","page":{"totalpage":)" +
         std::to_string(totalPages) + R"(,"pagenum":)" + std::to_string(page) + "}}}";
}

// A panel that also records every caption it was given, in order.
class RecordingPanel final : public collector::ValuePanel {
 public:
  void SetStartButtonCaption(text::TextView caption) override {
    ValuePanel::SetStartButtonCaption(caption);
    startCaptions.push_back(Utf8(caption));
  }
  void SetCollectGroupCaption(text::TextView caption) override {
    ValuePanel::SetCollectGroupCaption(caption);
    collectCaptions.push_back(Utf8(caption));
  }
  void SetOutputGroupCaption(text::TextView caption) override {
    ValuePanel::SetOutputGroupCaption(caption);
    outputCaptions.push_back(Utf8(caption));
  }
  void AppendOutput(text::TextView lines) override {
    ValuePanel::AppendOutput(lines);
    if (onAppend) onAppend();
  }

  std::vector<std::string> startCaptions;
  std::vector<std::string> collectCaptions;
  std::vector<std::string> outputCaptions;
  std::function<void()> onAppend;
};

// A pump whose events are scripted: each ProcessPendingEvents runs the next queued action.
class ScriptedPump final : public platform::EventPump {
 public:
  void ProcessPendingEvents() override {
    ++processed;
    if (actions.empty()) return;
    const std::function<void()> action = std::move(actions.front());
    actions.erase(actions.begin());
    action();
  }
  void WaitForEvents(platform::SteadyTime deadline) override { m_quiet.WaitForEvents(deadline); }
  void Wake() override { m_quiet.Wake(); }

  int processed = 0;
  std::vector<std::function<void()>> actions;

 private:
  platform::HeadlessEventPump m_quiet;
};

class CollectionRunTest : public testing::Test {
 protected:
  CollectionRunTest() {
    panel.inputs.lineTemplate = Gbk("#昵称#");
    panel.inputs.delay1Ms = 0;
    panel.inputs.delay2Ms = 0;
  }

  // Answers post pages at /post/ID holding the id in the quoted form, and listings of
  // `totalPages` pages of two users.
  void Serve(int totalPages, const std::map<std::string, std::string>& postPages = {}) {
    responder = [=](const std::string& target) {
      if (target.starts_with("/aj/")) {
        const std::size_t page = target.find("&page=");
        return test::Answer(ListingAnswer(
            totalPages, page == std::string::npos ? 1 : std::stoi(target.substr(page + 6)), 2));
      }
      const auto custom = postPages.find(target);
      if (custom != postPages.end()) return test::Answer(custom->second);
      return test::Answer("<div mid=\"" + target.substr(target.rfind('/') + 1) + "\"></div>");
    };
  }

  static std::string PostAddress(const std::string& id) {
    return test::CannedAddress("/post/" + id);
  }

  // Collects with the pump `pump`; the targets asked for are kept.
  void Collect(platform::EventPump& pump) {
    test::CannedPages pages(pump, responder);
    collector::CollectionRun run(panel, pump, pages, {.serviceHost = test::kCannedHost});
    run.StartOrStopCollection();
    targets.insert(targets.end(), pages.targets.begin(), pages.targets.end());
    aheadTargets.insert(aheadTargets.end(), pages.aheadTargets.begin(), pages.aheadTargets.end());
  }
  void Collect() { Collect(pump); }

  const std::vector<std::string>& Targets() const { return targets; }

  test::CannedPages::Responder responder;
  std::vector<std::string> targets;
  std::vector<std::string> aheadTargets;  // what the walk said it would ask for next
  RecordingPanel panel;
  platform::HeadlessEventPump pump;
};

inline std::string Lines(std::initializer_list<const char*> names) {
  std::string lines;
  for (const char* name : names) {
    lines += name;
    lines += "\r\n";
  }
  return lines;
}

}  // namespace test
