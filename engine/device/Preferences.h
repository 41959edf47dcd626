#pragma once
// The device preference store: a few typed values under string keys in a small file. Changes are
// kept in memory until flush(), which writes the whole file through a temporary file and a rename.

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Preferences {
public:
    explicit Preferences(std::string file);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool flush();
    const std::string& file() const { return file_; }

private:
    std::string file_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
