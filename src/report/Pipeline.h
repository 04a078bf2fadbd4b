#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace norva::report {

// What the engine reads data through: a cursor over rows whose fields are
// found by name (case-insensitive). Values come as QVariant: numbers as
// double or qlonglong, date-times as QDateTime, texts as QString, NULL as an
// invalid QVariant.
class Pipeline {
public:
    virtual ~Pipeline() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual int recordCount() const = 0;
    // 1-based position of the current row; 0 when there is none.
    virtual int recNo() const = 0;
    // Makes row recNo (1-based) current; the engine uses it to print a group
    // footer with the group's last row current after it looked at the next.
    virtual void moveTo(int recNo) = 0;
    virtual QStringList fieldNames() const = 0;
    virtual bool hasField(const QString& name) const = 0;
    // Throws ReportError when the field does not exist.
    virtual QVariant value(const QString& name) const = 0;
    // Changes whenever the rows it reads are replaced (its data closed or
    // opened again), so the engine can tell whether what an event loaded
    // is still there.
    virtual quint64 generation() const { return 0; }
};

// Pipelines by name, as the design files refer to them. Not owning.
class PipelineRegistry {
public:
    void add(const QString& name, Pipeline* pipeline) { pipelines_[name.toUpper()] = pipeline; }
    Pipeline* find(const QString& name) const {
        auto it = pipelines_.find(name.toUpper());
        return it == pipelines_.end() ? nullptr : it->second;
    }
    std::vector<quint64> generations() const {
        std::vector<quint64> all;
        all.reserve(pipelines_.size());
        for (const auto& entry : pipelines_) all.push_back(entry.second->generation());
        return all;
    }

private:
    std::map<QString, Pipeline*> pipelines_;
};

}  // namespace norva::report
