// Answers the exchange flows' questions from a script and records everything they said.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "cards/exchange_questions.h"

namespace ql {

// Answers ExchangeQuestions from a script for tests. Ask takes the next scripted answer, Tell only
// records, and every message, whether a question or not, is appended to `said` in order.
class ScriptedQuestions : public ExchangeQuestions {
  public:
    struct Said {
        std::u16string text;
        int caption = 0;
        bool question = false;
    };

    explicit ScriptedQuestions(std::deque<Answer> answers = {}) : answers_(std::move(answers)) {}

    Answer Ask(std::u16string_view text, int caption, QuestionButtons, MessageIcon) override {
        said.push_back({std::u16string(text), caption, true});
        // With no answer left, the test fails and cancel is returned so the flow stops instead of
        // guessing.
        if (answers_.empty()) {
            ADD_FAILURE() << "a question nobody expected";
            return ANSWER_CANCEL;
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void Tell(std::u16string_view text, int caption, MessageIcon) override {
        said.push_back({std::u16string(text), caption, false});
    }
    void OpenDocument(const std::u16string& path) override { opened.push_back(path); }

    // Lets a test check that the flow asked exactly as many questions as were scripted.
    bool AllAnswered() const { return answers_.empty(); }

    std::vector<Said> said;
    std::vector<std::u16string> opened;

  private:
    std::deque<Answer> answers_;
};

}  // namespace ql
