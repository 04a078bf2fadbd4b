#pragma once

#include <functional>
#include <map>

#include <QString>

namespace norva::report {

struct Design;
struct Band;
struct Element;
class Pipeline;

// What a handler receives: the report being generated, the band or element
// whose event it is, the pipeline of the (sub)report printing it and the page.
struct EventArgs {
    Design& design;
    Band* band = nullptr;
    Element* element = nullptr;
    Pipeline* pipeline = nullptr;
    int page = 0;
};

using Handler = std::function<void(EventArgs&)>;

// The owning form's handlers by the names the design binds them to.
class HandlerRegistry {
public:
    void bind(const QString& name, Handler handler) { handlers_[name] = std::move(handler); }
    const Handler* find(const QString& name) const {
        auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }
    // A design bound to handlers nobody registered fails, unless the caller
    // only wants to see the layout (the render tool).
    void setIgnoreUnbound(bool ignore) { ignoreUnbound_ = ignore; }
    bool ignoreUnbound() const { return ignoreUnbound_; }

private:
    std::map<QString, Handler> handlers_;
    bool ignoreUnbound_ = false;
};

}  // namespace norva::report
