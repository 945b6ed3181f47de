// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/example_charts.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tavorin {

// The charts a command takes several of, in their order: files added through a file dialog
// and examples from the program's list, each once.
class ChartChooser final : public QWidget {
  Q_OBJECT
 public:
  // `addFiles` asks for files to add; nothing when cancelled.
  using AddFiles = std::function<std::optional<QStringList>()>;
  ChartChooser(const std::vector<ExampleChart>& examples, AddFiles addFiles, QWidget* parent = nullptr);

  // `path` at the end of the list, shown as `shown` (its name where empty); a chart already
  // there is not added again.
  void Add(const QString& path, const QString& shown = {});
  QStringList Files() const;

 signals:
  void changed();

 private:
  void AddFromDialog();
  void AddExample();
  void Remove();
  void Move(int by);
  void ShowAble();

  std::vector<ExampleChart> m_examples;
  AddFiles m_addFiles;
  QListWidget* m_list = nullptr;
  QComboBox* m_exampleList = nullptr;
  QPushButton* m_addExample = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_up = nullptr;
  QPushButton* m_down = nullptr;
};

// A dialog of a command on several charts: the chooser on top (with `first`, a saved chart's
// file or nothing, in it), the command's options below, then its button `accept` (the
// default, named `acceptName`) and Prekliči. The button is able only while `Able` says so,
// asked again whenever the charts change.
class ChartsDialog : public QDialog {
  Q_OBJECT
 public:
  QStringList Files() const { return m_charts->Files(); }

 protected:
  struct Texts {
    QString name, title, accept, acceptName;
  };
  ChartsDialog(const Texts& texts, const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
               const QString& first, QWidget* parent);
  // Where the options go.
  QVBoxLayout& Options() { return *m_options; }
  // Asks `Able` again.
  void ShowAble();
  virtual bool Able() const { return !Files().isEmpty(); }

 private:
  ChartChooser* m_charts = nullptr;
  QVBoxLayout* m_options = nullptr;
  QPushButton* m_accept = nullptr;
};

}  // namespace tavorin
