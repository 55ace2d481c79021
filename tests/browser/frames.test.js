'use strict';
// Each question of the sample form is drawn in its frame: the frame is high
// enough for the question's label and every one of its answer controls.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const support = require('./support.js');

// The question frames of the page whose content reaches beyond them.
const overflowing = (page) => page.$$eval('form div[id^="div"]', (frames) => frames
	.map((frame) => {
		const box = frame.getBoundingClientRect();
		let bottom = box.top;
		for (const element of frame.querySelectorAll('*'))
			bottom = Math.max(bottom, element.getBoundingClientRect().bottom);
		return { id: frame.id, height: Math.round(box.height), needs: Math.round(bottom - box.top) };
	})
	.filter((frame) => frame.needs > frame.height + 1));

test('every question of the sample form fits in its frame', async (t) => {
	const server = await support.startServer('frames');
	t.after(() => server.stop());
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const page = await browser.newPage();
	const answers = support.answersFor(2);
	await page.goto(server.url('/enquete.hyp?query=input&form=Questionnaire'), { waitUntil: 'load' });
	assert.deepEqual(await overflowing(page), [], 'page 1');
	await support.clickChoice(page, 'v1', answers.sexe);
	await support.clickChoice(page, 'v2', answers.region);
	await support.press(page, 'Suivant');
	assert.deepEqual(await overflowing(page), [], 'page 2');
	await support.clickChoice(page, 'v4', answers.note);
	await support.press(page, 'Suivant');
	assert.deepEqual(await overflowing(page), [], 'page 3');
});
