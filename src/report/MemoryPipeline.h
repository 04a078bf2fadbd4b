/*
 * Serves in-memory rows through the Pipeline interface with one cursor, which runs from the first
 * row to one past the last. Replacing the data rewinds the cursor and raises the generation, by
 * which callers can tell that rows were reloaded.
 */
#pragma once

#include <vector>

#include <QHash>

#include "report/Pipeline.h"

namespace norva::report {

// Rows held in memory: for tests, the render tool's CSV and JSON files, and
// benchmarks.
class MemoryPipeline : public Pipeline {
public:
    using Row = std::vector<QVariant>;

    MemoryPipeline() = default;
    explicit MemoryPipeline(QStringList fields, std::vector<Row> rows = {});

    void setData(QStringList fields, std::vector<Row> rows);
    // Leaves the cursor and the generation alone; at the end, the appended row becomes the current
    // one.
    void append(Row row) { rows_.push_back(std::move(row)); }

    void first() override { pos_ = 0; }
    void next() override {
        if (pos_ < rows_.size()) ++pos_;
    }
    bool eof() const override { return pos_ >= rows_.size(); }
    int recordCount() const override { return static_cast<int>(rows_.size()); }
    // 0 stands for no current row, so the first row is 1.
    int recNo() const override { return eof() ? 0 : static_cast<int>(pos_) + 1; }
    void moveTo(int recNo) override;
    QStringList fieldNames() const override { return fields_; }
    bool hasField(const QString& name) const override { return index_.contains(name.toUpper()); }
    QVariant value(const QString& name) const override;
    quint64 generation() const override { return generation_; }

private:
    quint64 generation_ = 0;
    QStringList fields_;
    QHash<QString, int> index_;
    std::vector<Row> rows_;
    // Counted from 0; equal to rows_.size() at the end, which an empty pipeline is at from the
    // start.
    size_t pos_ = 0;
};

}  // namespace norva::report
