/*
 * Gives tests a Dialogs that installs itself through Seam<Dialogs>::Replacement for as long as it
 * exists. Each call appends what it was asked to a public list or counter, then takes its reply
 * from the front of the matching queue. chooseColour keeps only a count, since it is given nothing
 * to record.
 */
#pragma once
// Answers the program's modal dialogs in tests: records what was shown and replies from
// queues the test fills (an empty queue answers "cancel").

#include "platform/Dialogs.h"
#include "state/Seam.h"

#include <QList>
#include <QQueue>

struct FakeDialogs : Dialogs {
    struct Message {
        QString text, title;
        MessageIcon icon;
    };
    struct FileRequest {
        bool open;
        QString title, initialFile;
        QStringList filters;
        QString initialFolder, defaultSuffix;
    };
    QList<Message> messages;
    QList<FileRequest> fileRequests;
    QStringList prompts;
    int colourRequests = 0;
    QQueue<std::optional<QColor>> colourAnswers;
    QQueue<std::optional<QString>> fileAnswers;
    QQueue<std::optional<QString>> inputAnswers;
    QStringList questions;
    QQueue<bool> confirmAnswers;

    // Declared after the lists and queues, so it is installed only once they exist and removed
    // before they go.
    Seam<Dialogs>::Replacement seam{*this}; // in place while the fake lives

    void message(QWidget *, const QString &text, const QString &title, MessageIcon icon) override
    {
        messages.append({text, title, icon});
    }
    std::optional<QColor> chooseColour(QWidget *) override
    {
        ++colourRequests;
        // Answers are used in the order queued, each once.
        return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.dequeue();
    }
    std::optional<QString> chooseFile(QWidget *, bool open, const QString &title, const QString &initialFile,
                                      const QStringList &filters, const QString &initialFolder,
                                      const QString &defaultSuffix) override
    {
        fileRequests.append({open, title, initialFile, filters, initialFolder, defaultSuffix});
        return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
    }
    // Only the prompt is kept; the other two strings are ignored.
    std::optional<QString> inputBox(QWidget *, const QString &prompt, const QString &, const QString &) override
    {
        prompts.append(prompt);
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
    }
    bool confirm(QWidget *, const QString &text, const QString &) override
    {
        questions.append(text);
        // An empty queue answers false without dequeuing; a queued false also answers no.
        return !confirmAnswers.isEmpty() && confirmAnswers.dequeue();
    }
};
