import QtQuick 2.15
import QtTest 1.2

// The MQTT tab of the remote-control window: what it stores, the password it never shows
// back, and what it says when the broker cannot be reached or the address is wrong.
TessaroTestCase {
    id: tc
    name: "Mqtt"

    property var win: null

    function cleanupTestCase() {
        if (win)
            win.close()
        appContext.changeLangeuageZhCN(false)
    }

    function field(name) {
        var f = findChild(win, name)
        verify(f, name)
        return f
    }

    function test_storesTheBrokerAndSaysWhatWentWrong() {
        var component = Qt.createComponent("qrc:/RemoteWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        win.open()
        field("mqttTab").clicked()
        var status = field("mqttStatus")
        compare(status.text, "Off")

        // Nothing listens on this port: stored all the same, and the window says so.
        var port = helper.freePort()
        field("mqttEnable").checked = true
        field("mqttUrl").text = "mqtt://panel:secret@127.0.0.1:" + port
        field("mqttName").text = "Hall A"
        field("mqttApply").clicked()
        var stored = JSON.parse(helper.readSettingFile()).mqtt
        compare(stored.enabled, true)
        compare(stored.url, "mqtt://panel@127.0.0.1:" + port)
        compare(stored.password, "secret")
        compare(stored.deviceId, "")
        tryVerify(function () { return status.text.indexOf("No broker answers at 127.0.0.1:" + port) === 0 }, 10000,
                  status.text)
        verify(status.text.indexOf("Trying again in") > 0, status.text)
        compare(mqttBridge.baseTopic, "tessaro/hall-a")

        // Opened again: the address without the password, which stays stored.
        win.open()
        field("mqttTab").clicked()
        compare(field("mqttUrl").text, "mqtt://panel@127.0.0.1:" + port)
        compare(field("mqttPassword").text, "")
        compare(field("mqttPassword").placeholderText, "(stored)")
        field("mqttApply").clicked()
        compare(JSON.parse(helper.readSettingFile()).mqtt.password, "secret")

        appContext.changeLangeuageZhCN(true)
        tryVerify(function () { return status.text.indexOf("127.0.0.1:" + port) >= 0 && status.text.indexOf("No broker") < 0 },
                  5000, status.text)
        compare(field("mqttPassword").placeholderText, "（已保存）")
        appContext.changeLangeuageZhCN(false)

        // A wrong address is refused and changes nothing stored.
        field("mqttUrl").text = "http://broker"
        field("mqttApply").clicked()
        compare(status.text, "The broker address must look like mqtt://host:1883 or mqtts://user@host:8883.")
        compare(JSON.parse(helper.readSettingFile()).mqtt.url, "mqtt://panel@127.0.0.1:" + port)

        field("mqttUrl").text = "mqtt://panel@127.0.0.1:" + port
        field("mqttEnable").checked = false
        field("mqttApply").clicked()
        compare(status.text, "Off")
        compare(JSON.parse(helper.readSettingFile()).mqtt.enabled, false)
    }
}
