#pragma once

#include "foundation/Defaults.h"
#include "product/FeedbackCenter.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

// A loopback HTTPS back end for the feedback centre, with a throwaway
// authority this program trusts, answering every fetch with no records;
// the defaults in memory, the language English, a temporary home.
class FeedbackBackEnd : public ::testing::Test
{
protected:
    static inline const QByteArray submitPath = "/rest/v1/rpc/pemmo_submit_feedback";
    static inline const QByteArray fetchPath = "/rest/v1/rpc/pemmo_my_feedback";

    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        ASSERT_TRUE(certificates.isValid());
        certificates.trust();
        server = std::make_unique<LoopbackHttpServer>(certificates.server());
        server->setBody(fetchPath, "[]");
    }

    // A centre's settings for the back end at `address` (null: this one).
    FeedbackCenter::Settings centerSettings(const QString &address = {}) const
    {
        FeedbackCenter::Settings settings;
        settings.address = address.isNull() ? server->address() : address;
        settings.key = "sb_publishable_test";
        settings.contactHandle = QStringLiteral("pemmo-maker");
        settings.machineRoot = home.path();
        return settings;
    }

    TempHome home;
    TestCertificates certificates;
    std::unique_ptr<LoopbackHttpServer> server;
};
