#pragma once

#include "bkHTTP.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <string>

// A control route of an HTTPS fake ("/_fake/<route>"): GET without a body,
// POST with one; the answer's JSON, null for an empty one.
inline nlohmann::json fakeControl(int port, const QString& caFile, const std::string& route,
                                  const nlohmann::json& body = nullptr)
{
    bkHTTP http;
    http.cCAFile = caFile.toStdString();
    http.cContentType = "application/json";
    http.cHTTPVerb = body.is_null() ? "GET" : "POST";
    http.cPostBuffer = body.is_null() ? std::string() : body.dump();
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/_fake/" + route;
    const std::string text = body.is_null() ? http.httpGet(url) : http.httpPost(url);
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}
