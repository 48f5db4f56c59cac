// A main window for tests to drive on the offscreen platform, with its
// settings (and any files a test writes) in a temporary folder, never the
// user's.
#pragma once

#include "window/FileActions.h"
#include "window/MainWindow.h"

#include "file_jobs.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class MainWindowHarness {
protected:
    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<MainWindow> window;

    // A new folder and settings, and a window in them; for a test's init().
    void start() {
        directory = std::make_unique<QTemporaryDir>();
        QVERIFY(directory->isValid());
        settings = std::make_unique<QSettings>(directory->filePath(QStringLiteral("velmora.conf")),
                                               QSettings::IniFormat);
        open();
    }

    // For a test's cleanup(): whatever dialog a test left open goes first.
    void finish() {
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        window.reset();
        settings.reset();
        directory.reset();
    }

    // A new window with the same settings, as after a restart.
    void open(const QLocale& locale = QLocale::c()) {
        window.reset();
        window = std::make_unique<MainWindow>(*settings, locale);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    frmMeasure* measures() { return window->measures(); }
    // The box of the line, scrolled into view first as a user would.
    toolkit::LineBox* box(MeasureColumn column, int line) {
        measures()->showLine(line);
        return measures()->box(column, line);
    }

    // Clicks into the box, which selects its text, and types.
    void typeInto(MeasureColumn column, int line, const QString& text) {
        QLineEdit* target = box(column, line);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QTest::keyClicks(target, text);
    }
};
