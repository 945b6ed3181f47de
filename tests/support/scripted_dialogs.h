// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart_file/file_commands.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace tavorin {

// Dialogs that answer from a script and note what they were asked.
class ScriptedDialogs final : public ChartDialogs {
 public:
  std::deque<Answer> answers;
  std::deque<std::optional<QString>> openPaths;
  std::deque<std::optional<QString>> savePaths;
  std::deque<std::optional<QString>> picturePaths;
  std::deque<std::optional<QStringList>> manyPaths;
  std::deque<int> chosen;  // what Yes to a list takes, the first where unscripted

  // Run while an error is shown, or a question asked, as events reach the window behind a
  // real box.
  std::function<void()> whileShowingError;
  std::function<void()> whileAsking;

  QStringList questions;
  std::vector<QStringList> lists;  // the items of each list asked about
  QStringList errors;
  int openDialogs = 0;
  int saveDialogs = 0;
  QStringList saveSuggestions;
  QStringList startFolders;  // where each file dialog was to open

  Answer Ask(const QString& question) override {
    questions << question;
    if (whileAsking) whileAsking();
    return Next(answers, Answer::Cancel);
  }
  // Takes its answer from the same script, in the order asked.
  bool Confirm(const QString& question) override {
    questions << question;
    return Next(answers, Answer::Cancel) == Answer::Yes;
  }
  std::optional<QString> OpenPath() override {
    ++openDialogs;
    return Next(openPaths, std::optional<QString>());
  }
  std::optional<QString> SavePath(const QString& suggested) override {
    ++saveDialogs;
    saveSuggestions << suggested;
    return Next(savePaths, std::optional<QString>());
  }
  std::optional<QString> SavePicturePath() override { return Next(picturePaths, std::optional<QString>()); }
  // Takes its answer from the same script as Ask.
  Choice Choose(const QString& question, const QStringList& items) override {
    questions << question;
    lists.push_back(items);
    const Answer answer = Next(answers, Answer::Cancel);
    return {answer, Next(chosen, 0)};
  }
  std::optional<QStringList> OpenPaths() override { return Next(manyPaths, std::optional<QStringList>()); }
  void SetStartFolder(const QString& folder) override { startFolders << folder; }
  void ShowError(const QString& message) override {
    errors << message;
    if (whileShowingError) whileShowingError();
  }

 private:
  // An unscripted dialog is cancelled.
  template <typename T>
  static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

}  // namespace tavorin
