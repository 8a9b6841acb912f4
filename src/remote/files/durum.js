// Durum refreshes itself every few seconds without reloading: the same values, read from /durum.json.
(function () {
  "use strict";
  var fields = ["saat", "tarih", "calisma", "sonraki-tur", "sonraki-saat", "kalan", "tatil", "alarm", "caliyor"];
  function show(data) {
    fields.forEach(function (id) {
      var el = document.getElementById(id);
      if (el && typeof data[id] === "string") el.textContent = data[id];
    });
    var list = document.getElementById("uyarilar");
    if (list && Array.isArray(data.uyarilar)) {
      while (list.firstChild) list.removeChild(list.firstChild);
      data.uyarilar.forEach(function (w) {
        var li = document.createElement("li");
        li.textContent = w;
        list.appendChild(li);
      });
    }
  }
  function refresh() {
    fetch("/durum.json", { credentials: "same-origin", cache: "no-store" })
      .then(function (r) {
        if (r.status === 200) return r.json();
        if (r.status === 401) window.location.href = "/giris";
        return null;
      })
      .then(function (data) { if (data) show(data); })
      .catch(function () {});
  }
  setInterval(refresh, 3000);
})();
