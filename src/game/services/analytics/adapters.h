#pragma once

#include "game/services/analytics/analytics_manager.h"
#include "vendors/analytics.h"
#include "vendors/social_login.h"

namespace qf::game {

/// Knows texts, doubles and integers, and takes a name more than once.
class FirebaseAnalyticsAdapter final : public IAnalyticsAdapter {
 public:
  FirebaseAnalyticsAdapter(vendors::IAnalyticsService& service, std::string userId)
      : m_service(service), m_uniqueIdentifier(std::move(userId)) {}

  void Initialize() override { SetUserID(m_uniqueIdentifier); }
  void SendEvent(const std::string& name, const Parameters& parameters) override;
  void SetUserID(const std::string& userId) override;

 private:
  vendors::IAnalyticsService& m_service;
  std::string m_uniqueIdentifier;
};

/// Speaks through the social network's own library: an event sent before the network is initialised is dropped.
class FacebookAnalyticsAdapter final : public IAnalyticsAdapter {
 public:
  FacebookAnalyticsAdapter(vendors::IAnalyticsService& service, vendors::ISocialNetwork& network)
      : m_service(service), m_network(network) {}

  /// Starts the network without reading the player's profile; the social manager reports the app's activation.
  void Initialize() override;
  void SendEvent(const std::string& name, const Parameters& parameters) override;
  void SetUserID(const std::string& /*userId*/) override {}

 private:
  vendors::IAnalyticsService& m_service;
  vendors::ISocialNetwork& m_network;
};

/// Takes each name once, and has the version and the platform in its own header.
class DevToDevAnalyticsAdapter final : public IAnalyticsAdapter {
 public:
  struct Configuration {
    std::string appId;
    int logLevel = 1;
    std::string userId;
    std::string applicationVersion;
  };

  DevToDevAnalyticsAdapter(vendors::IAnalyticsService& service, Preferences& preferences, Configuration configuration)
      : m_service(service), m_preferences(preferences), m_configuration(std::move(configuration)) {}

  void Initialize() override;
  void SendEvent(const std::string& name, const Parameters& parameters) override;
  void SetUserID(const std::string& userId) override;

 private:
  vendors::IAnalyticsService& m_service;
  Preferences& m_preferences;
  Configuration m_configuration;
};

}  // namespace qf::game
