import QtQuick 2.4
import QtTest 1.2

PanelTestCase {
    name: "Mouse"

    function ownerOf(data) {
        return data.owner === "listModel" ? listModel
                                          : data.owner === "settings" ? settings : controller
    }

    // Every check box shows the stored setting, flips it on a press of the
    // mouse or on Return, and takes the focus from the mouse.
    function test_checkbox_data() {
        return [
            { tag: "progressCheck", owner: "controller", property: "progressChecked", initial: true },
            { tag: "trendCheck", owner: "controller", property: "trendChecked", initial: true },
            { tag: "positionCheck", owner: "controller", property: "positionChecked", initial: true },
            { tag: "clubCheck", owner: "controller", property: "clubChecked", initial: false },
            { tag: "marqueeCheckbox", owner: "controller", property: "displayMarquee", initial: true },
            { tag: "advertCheckbox", owner: "listModel", property: "displayAdvert", initial: false }
        ]
    }

    function test_checkbox(data) {
        openPage(pageOf(data.tag))
        var box = control(data.tag)
        var tick = findChild(box, "tick")
        compare(box.checked, data.initial)
        compare(tick.visible, data.initial)

        mousePress(box)
        compare(ownerOf(data)[data.property], !data.initial)
        compare(tick.visible, !data.initial)
        verify(box.activeFocus)
        mouseRelease(box)
        compare(ownerOf(data)[data.property], !data.initial)

        keyClick(Qt.Key_Return)
        compare(ownerOf(data)[data.property], data.initial)
        compare(tick.visible, data.initial)
        verifyNothingLeaked()
    }

    function test_buttonActsOnMousePress_data() {
        return [
            { tag: "speedPlus", owner: "controller", property: "speed", after: 690 },
            { tag: "speedMinus", owner: "controller", property: "speed", after: 710 },
            { tag: "heightPlus", owner: "listModel", property: "rowHeight", after: 31 },
            { tag: "heightMinus", owner: "listModel", property: "rowHeight", after: 29 },
            { tag: "fontPlus", owner: "controller", property: "fontRatio", after: 95 },
            { tag: "fontMinus", owner: "controller", property: "fontRatio", after: 85 },
            { tag: "marginPlus", owner: "controller", property: "screenMargin", after: 1 },
            { tag: "highlightMinus", owner: "listModel", property: "highlightSeconds", after: 4 },
            { tag: "columnsPlus", owner: "settings", property: "columns", after: 1 },
            { tag: "adHeightPlus", owner: "listModel", property: "advertLineCount", after: 7 }
        ]
    }

    function test_buttonActsOnMousePress(data) {
        openPage(pageOf(data.tag))
        var button = control(data.tag)
        mousePress(button)
        compare(ownerOf(data)[data.property], data.after)
        verify(button.activeFocus)
        verify(button.down)
        mouseRelease(button)
        verify(!button.down)
        compare(ownerOf(data)[data.property], data.after)
    }

    // What the operator reads beside each control, to the letter: a label
    // that introduces a value or a field ends with " :".
    function test_labels_data() {
        return [
            { tag: "speedLabel", text: "Vitesse de défilement :" },
            { tag: "heightLabel", text: "Hauteur des lignes :" },
            { tag: "fontLabel", text: "Taille de police :" },
            { tag: "marginLabel", text: "Marge d'écran :" },
            { tag: "highlightLabel", text: "Durée du surlignage :" },
            { tag: "highlightValue", text: "5 s" },
            { tag: "columnsLabel", text: "Colonnes :" },
            { tag: "columnsValue", text: "auto" },
            { tag: "progressCheck", text: "Progression" },
            { tag: "trendCheck", text: "Smileys" },
            { tag: "positionCheck", text: "Position" },
            { tag: "clubCheck", text: "Club" },
            { tag: "marqueeCheckbox", text: "Faire défiler ce message :" },
            { tag: "advertCheckbox", text: "Afficher ce bandeau d'annonce à chaque boucle :" },
            { tag: "advertLineCountLabel", text: "Hauteur :" },
            { tag: "marginValue", text: "0%" }
        ]
    }

    function test_labels(data) {
        compare(control(data.tag).text, data.text)
    }

    // The figures follow their settings whoever changes them: the app
    // view's keys step the same store.
    function test_valuesFollowTheirSettings() {
        compare(control("speedValue").text, "143")
        compare(control("heightValue").text, "30")
        compare(control("fontValue").text, "90%")
        compare(control("advertLineCountValue").text, "5 lignes")
        settings.plus("speed")
        settings.plus("rowHeight")
        settings.minus("fontRatio")
        settings.plus("advertLineCount")
        controller.setMarquee("Finale à 14h")
        controller.setClubChecked(true)
        compare(control("speedValue").text, "145")
        compare(control("heightValue").text, "31")
        compare(control("fontValue").text, "85%")
        compare(control("advertLineCountValue").text, "7 lignes")
        compare(control("textInput").text, "Finale à 14h")
        verify(control("clubCheck").checked)
    }

    // Connected, then cut off on a machine with or without a network.
    function test_statusLineFollowsTheConnection_data() {
        return [
            { tag: "no network", addresses: [],
              status: sceneFixture.versionText + " | Aucun réseau détecté" },
            { tag: "on a network", addresses: ["192.0.2.10"],
              status: sceneFixture.versionText + " | En attente de KOLVEN..." }
        ]
    }

    function test_statusLineFollowsTheConnection(data) {
        sceneFixture.setNetworkAddresses(data.addresses)
        controller.connected()
        compare(control("statusText").text, sceneFixture.versionText + " | Connecté au serveur KOLVEN")
        controller.disconnected("")
        compare(control("statusText").text, data.status)
    }

    // The pin shows on the status line; a host name too long for the panel is
    // cut, not drawn past its sides.
    function test_statusLineSaysThePin() {
        controller.connected("192.0.2.7")
        controller.pinToConnectedServer()
        compare(control("statusText").text,
                sceneFixture.versionText + " | Connecté au serveur KOLVEN | Épinglé au serveur 192.0.2.7")
        verify(!control("statusText").truncated)
        controller.setPinnedServer("h".repeat(255))
        verify(control("statusText").truncated)
        verify(control("statusText").width <= control("status").width)
        controller.unpin()
        compare(control("statusText").text, sceneFixture.versionText + " | Connecté au serveur KOLVEN")
    }

    function test_chooseButtonOpensTheFileDialog() {
        openPage(3)
        mouseClick(control("chooseButton"))
        compare(harness.dialogOpenCount, 1)
        verify(control("chooseButton").activeFocus)
        keyClick(Qt.Key_Return)
        compare(harness.dialogOpenCount, 2)
        verifyNothingLeaked()
    }

    function test_previewShowsTheChosenPicture() {
        var preview = control("advertPreview")
        compare(preview.source, "qrc:/images/adbanner.png")
        var chosen = Qt.resolvedUrl("advert-sample.png")
        harness.acceptFile(chosen.toString())
        compare(preview.source, chosen)
        tryCompare(preview, "status", Image.Ready)
        harness.acceptFile("")
        compare(preview.source, "qrc:/images/adbanner.png")
    }

    // Only a spot that no panel item takes lets the click through to the
    // app view's click area, which would toggle the panel.
    function test_clickThrough_data() {
        return [
            { tag: "tab list below the tabs", item: "tabSelector", x: 75, y: 220, through: 0 },
            { tag: "page background", item: "helpPanel", x: 600, y: 100, through: 0 },
            { tag: "button", item: "speedMinus", x: 50, y: 20, through: 0 },
            { tag: "status line below the tabs", item: "status", x: 75, y: 10, through: 1 }
        ]
    }

    function test_clickThrough(data) {
        if (data.item === "speedMinus")
            openPage(1)
        mouseClick(control(data.item), data.x, data.y)
        compare(harness.clicksThrough, data.through)
    }
}
